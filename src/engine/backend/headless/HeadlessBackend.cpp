/*
 * Drives the engine without a window, choosing what time it is by the clock option. Each frame
 * PumpEvents comes first: it moves the fixed-step clock, replays that frame's scripted actions and
 * counts the frame. Present then only records counts and damage, and the wait methods record what
 * was asked for.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/render/RenderList.h"

#include <thread>

namespace Engine {

HeadlessBackend::HeadlessBackend(HeadlessBackendOptions options) : _options(std::move(options)) {
    // Written as a negated comparison so that NaN is replaced too, not just zero and negative
    // steps.
    if (!(_options.fixedStepSeconds > 0)) {
        _options.fixedStepSeconds = 1.0 / 60.0;
    }
}

void HeadlessBackend::PumpEvents(Input& input, Display& display) {
    // The size must be set before the script runs, because actions measured from the top are
    // flipped with the display height.
    if (_frame == 0) {
        display.SetSize(_options.width, _options.height);
        display.SetDpi(_options.dpi);
    } else if (_options.clock == HeadlessClock::FixedStep) {
        _seconds += _options.fixedStepSeconds;
    }
    _options.script.Apply(_frame, input, display);
    ++_frame;
    // The count is already raised here: with maxFrames 3, the pump of frame index 2 asks to quit.
    if (_options.maxFrames > 0 && _frame >= _options.maxFrames) {
        display.Quit();
    }
}

double HeadlessBackend::Seconds() {
    if (_options.clock == HeadlessClock::RealTime) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    }
    return _seconds;
}

void HeadlessBackend::Present(const RenderList& frame, const FrameDamage& damage) {
    ++_presented;
    _lastDamage = damage;
    _lastFrame = {frame.MeshDraws().size(), frame.UiItems().size(), frame.TextRuns().size(),
                  frame.Glyphs().size()};
}

void HeadlessBackend::WaitForInput(double seconds) {
    // No input arrives while a headless frame waits: the same wait, remembered as one that input may end.
    WaitUntil(seconds);
    // Set after WaitUntil, which clears this flag.
    _lastWaitForInput = true;
}

void HeadlessBackend::WaitUntil(double seconds) {
    _lastWaitEnd = seconds;
    _lastWaitForInput = false;
    if (_options.clock == HeadlessClock::RealTime) {
        std::this_thread::sleep_until(_start +
                                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(seconds)));
    }
}

void HeadlessBackend::AdvanceSeconds(double seconds) {
    if (seconds > 0) {
        _seconds += seconds;
    }
}

void HeadlessBackend::SetSeconds(double seconds) {
    if (seconds > _seconds) {
        _seconds = seconds;
    }
}

}  // namespace Engine
