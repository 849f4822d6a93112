/*
 * Filters the input service's pointer events into game events and measures the tapping rate. The
 * press callback records whether the press began over the interface, and the tap and drag
 * callbacks consult that, so a press has to be handled before the taps and drags that belong to
 * it. Accepted taps leave a time stamp in _taps, which a repeating routine trims and publishes as
 * a count.
 */
#include "touch/GameTouchSpace.h"

#include "core/Helpers.h"
#include "core/RoutineRunner.h"
#include "engine/runtime/Runtime.h"
#include "touch/InputService.h"

namespace Brisko::Game::Logic::Touch {

namespace {

// Held outside the component, so the static accessors reach the events without a GameTouchSpace
// instance.
struct GameTouchSpaceEvents {
    Engine::Event<> onTap;
    Engine::Event<> onTapBegan;
    Engine::Event<> onTapEnded;
    Engine::Event<Input::DragEventArgs> onDrag;
    Engine::Event<float> onZoom;
    Engine::Event<int> onTapsPerSecondUpdate;
};

GameTouchSpaceEvents& Events() {
    return Engine::RuntimeLocal<GameTouchSpaceEvents>();
}

float SceneSeconds() {
    return static_cast<float>(Engine::Time::TimeSinceSceneLoad());
}

}  // namespace

Engine::Event<>& GameTouchSpace::OnTap() {
    return Events().onTap;
}
Engine::Event<>& GameTouchSpace::OnTapBegan() {
    return Events().onTapBegan;
}
Engine::Event<>& GameTouchSpace::OnTapEnded() {
    return Events().onTapEnded;
}
Engine::Event<Input::DragEventArgs>& GameTouchSpace::OnDrag() {
    return Events().onDrag;
}
Engine::Event<float>& GameTouchSpace::OnZoom() {
    return Events().onZoom;
}
Engine::Event<int>& GameTouchSpace::OnTapsPerSecondUpdate() {
    return Events().onTapsPerSecondUpdate;
}

void GameTouchSpace::OnSingletonInitialized() {
    SceneSingleton<GameTouchSpace>::OnSingletonInitialized();
    using Input::InputService;
    // The lambdas capture this, so OnDestroy replaces the subscriptions with empty ones.
    _inputSubscriptions = {
        InputService::OnTap().Subscribe([this](Input::PointerEventArgs a) { TapCallback(a); }),
        InputService::OnDrag().Subscribe([this](Input::DragEventArgs a) { DragCallback(a); }),
        InputService::OnZoom().Subscribe([this](Input::ZoomEventArgs a) { ZoomCallback(a); }),
        InputService::OnPointerPressed().Subscribe(
            [this](Input::PointerEventArgs a) { PointerPressedCallback(a); }),
        InputService::OnPointerReleased().Subscribe(
            [this](Input::PointerEventArgs a) { PointerReleasedCallback(a); }),
    };
}

void GameTouchSpace::Start() {
    // Stopping the earlier routine first keeps a repeated Start from leaving two of them
    // publishing counts.
    Utils::RoutineRunner::StopRoutine(_tapSpeedCalcCo);
    _tapSpeedCalcCo = Utils::RoutineRunner::StartRoutine(TapsSpeedCalcCo());
}

void GameTouchSpace::OnDestroy() {
    Utils::RoutineRunner::StopRoutine(_tapSpeedCalcCo);
    _tapSpeedCalcCo.Stop();
    _inputSubscriptions = {};
}

// A press that began over the interface (a close button, a popup's list) is the interface's, however it
// ends; one that ends over it too. The input service judges both before the interface reacts to them.
void GameTouchSpace::TapCallback(Input::PointerEventArgs args) {
    if (_pressOverUI || Utils::Helpers::IsPointerOverUIElement(args.position)) {
        return;
    }
    // Stamps are added at the back, so the oldest stays in front and trimming can stop at the
    // first recent one.
    _taps.push_back(SceneSeconds());
    _lastTouchPosition = args.position;
    OnTap().Invoke();
}

void GameTouchSpace::DragCallback(Input::DragEventArgs args) {
    // The position is the one before the move, so a step is judged by where it started.
    if (_pressOverUI || Utils::Helpers::IsPointerOverUIElement(args.position)) {
        return;
    }
    OnDrag().Invoke(args);
}

void GameTouchSpace::ZoomCallback(Input::ZoomEventArgs args) {
    OnZoom().Invoke(args.zoom);
}

void GameTouchSpace::PointerPressedCallback(Input::PointerEventArgs args) {
    // Each press overwrites the flag and the release leaves it alone, so it still holds for a tap
    // raised before the release.
    _pressOverUI = Utils::Helpers::IsPointerOverUIElement(args.position);
    if (_pressOverUI) {
        return;
    }
    _isHolding = true;
    _lastTouchPosition = args.position;
    OnTapBegan().Invoke();
}

void GameTouchSpace::PointerReleasedCallback(Input::PointerEventArgs /*args*/) {
    // A press over the interface never set the hold, so its release raises no OnTapEnded without
    // an OnTapBegan.
    if (!_isHolding) {
        return;
    }
    _isHolding = false;
    OnTapEnded().Invoke();
}

Engine::Routine<> GameTouchSpace::TapsSpeedCalcCo() {
    while (true) {
        const float now = SceneSeconds();
        // At 10.0 seconds a tap stamped 9.0 is dropped and one stamped 9.5 still counts.
        while (!_taps.empty() && _taps.front() <= now - 1.0f) {
            _taps.pop_front();
        }
        // Raised even when the count is unchanged or zero, so listeners see the rate fall after
        // the last tap.
        OnTapsPerSecondUpdate().Invoke(static_cast<int>(_taps.size()));
        co_await Engine::WaitForSeconds{TapPerSecondUpdateInterval};
    }
}

}  // namespace Brisko::Game::Logic::Touch
