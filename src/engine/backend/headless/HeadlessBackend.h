#pragma once
// The backend without a window: a scripted clock, scripted input, audio that records one-shots and an
// in-memory clipboard. Present() draws nothing but keeps counts of what the frame held, for tests.

#include "engine/audio/HeadlessAudio.h"
#include "engine/backend/headless/InputScript.h"
#include "engine/device/MemoryClipboard.h"
#include "engine/runtime/Backend.h"

#include <chrono>

namespace Engine {

enum class HeadlessClock {
    FixedStep,  // every frame after the first starts fixedStepSeconds later; WaitUntil returns at once
    Manual,     // the clock moves only through AdvanceSeconds/SetSeconds
    RealTime,   // the steady clock; WaitUntil sleeps (simulation runs that should pace like the game)
};

struct HeadlessBackendOptions {
    HeadlessClock clock = HeadlessClock::FixedStep;
    double fixedStepSeconds = 1.0 / 60.0;
    int width = 540;
    int height = 960;
    float dpi = 0;
    InputScript script;
    // Ask the application to quit after this many frames (0: never).
    int maxFrames = 0;
};

struct PresentedFrameStats {
    size_t meshDraws = 0;
    size_t uiItems = 0;
    size_t textRuns = 0;
    size_t glyphs = 0;
};

class HeadlessBackend : public IBackend {
public:
    explicit HeadlessBackend(HeadlessBackendOptions options = {});

    const char* Name() const override { return "headless"; }
    void PumpEvents(Input& input, Display& display) override;
    double Seconds() override;
    using IBackend::Present;
    void Present(const RenderList& frame, const FrameDamage& damage) override;
    void WaitUntil(double seconds) override;
    void WaitForInput(double seconds) override;
    IAudio& Audio() override { return _audio; }
    IClipboard& Clipboard() override { return _clipboard; }

    HeadlessAudio& RecordingAudio() { return _audio; }
    // Manual clock; also usable with the fixed step to jump ahead (e.g. a long absence). The clock is
    // monotonic: moves backward are ignored.
    void AdvanceSeconds(double seconds);
    void SetSeconds(double seconds);
    // Frames pumped so far; the frame being built is FrameIndex() - 1.
    int FrameIndex() const { return _frame; }
    int PresentedFrames() const { return _presented; }
    const PresentedFrameStats& LastFrame() const { return _lastFrame; }
    const FrameDamage& LastDamage() const { return _lastDamage; }
    // The last wait asked for: its end, and whether input could end it early.
    double LastWaitEnd() const { return _lastWaitEnd; }
    bool LastWaitWasForInput() const { return _lastWaitForInput; }
    // Raises OnWillEnterBackground as a phone would.
    void SimulateEnterBackground() { OnWillEnterBackground.Invoke(); }

private:
    HeadlessBackendOptions _options;
    HeadlessAudio _audio;
    MemoryClipboard _clipboard;
    double _seconds = 0;
    int _frame = 0;
    int _presented = 0;
    PresentedFrameStats _lastFrame;
    FrameDamage _lastDamage;
    double _lastWaitEnd = 0;
    bool _lastWaitForInput = false;
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

}  // namespace Engine
