#pragma once
// The work area: turns the input service's pointer events into game touches. A press that begins or ends
// over the user interface is dropped; taps are counted per second; a press on the house is a hold until it
// is released.

#include "core/SingletonPersistent.h"
#include "engine/base/Event.h"
#include "engine/routine/Routine.h"
#include "touch/DragEventArgs.h"
#include "touch/PointerEventArgs.h"
#include "touch/ZoomEventArgs.h"

#include <array>
#include <deque>

namespace Brisko::Game::Logic::Touch {

class GameTouchSpace : public Utils::SceneSingleton<GameTouchSpace> {
public:
    static constexpr float TapPerSecondUpdateInterval = 0.2f;

    static Engine::Event<>& OnTap();
    static Engine::Event<>& OnTapBegan();
    static Engine::Event<>& OnTapEnded();
    static Engine::Event<Input::DragEventArgs>& OnDrag();
    static Engine::Event<float>& OnZoom();
    static Engine::Event<int>& OnTapsPerSecondUpdate();

    // True between an accepted press and its release.
    bool IsHolding() const { return _isHolding; }
    // Accepted taps of the last second (plus those added since the last refresh).
    int TapsPerSecond() const { return static_cast<int>(_taps.size()); }
    // Screen position of the last accepted press or tap (what a touch's feedback rises from).
    Engine::Vector2 LastTouchPosition() const { return _lastTouchPosition; }

protected:
    void OnSingletonInitialized() override;
    void Start() override;
    void OnDestroy() override;

private:
    void TapCallback(Input::PointerEventArgs args);
    void DragCallback(Input::DragEventArgs args);
    void ZoomCallback(Input::ZoomEventArgs args);
    void PointerPressedCallback(Input::PointerEventArgs args);
    void PointerReleasedCallback(Input::PointerEventArgs args);
    Engine::Routine<> TapsSpeedCalcCo();

    bool _isHolding = false;
    // Whether the current (or last) press began over the user interface.
    bool _pressOverUI = false;
    Engine::Vector2 _lastTouchPosition;
    // Seconds since the main scene was loaded, non-decreasing.
    std::deque<float> _taps;
    Engine::RoutineHandle _tapSpeedCalcCo;
    // Tap, drag, zoom, press and release of the input service.
    std::array<Engine::Subscription, 5> _inputSubscriptions;
};

}  // namespace Brisko::Game::Logic::Touch
