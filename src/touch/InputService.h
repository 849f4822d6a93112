#pragma once
// Turns the frame's raw touches into the game's pointer events: press, release, tap, drag, pinch zoom and
// the back button. Lives on GameCore's object for the whole run and reads the input once per frame, as soon
// as it is in (before the UI reacts to it). A drag starts once the finger has left a radius around where it
// pressed (MinDragDistanceInches at the display's density of that moment), whatever its speed; a press that
// dragged is never a tap.

#include "core/SingletonPersistent.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "touch/DragEventArgs.h"
#include "touch/InputServiceSettings.h"
#include "touch/PointerEventArgs.h"
#include "touch/ZoomEventArgs.h"

#include <utility>

namespace Brisko::Game::Logic::Input {

class InputService : public Utils::SingletonPersistent<InputService> {
public:
    static constexpr int LeftMouseButton = 0;
    static constexpr int RightMouseButton = 1;
    static constexpr int MiddleMouseButton = 2;
    static constexpr int FirstTouch = 0;
    static constexpr int SecondTouch = 1;

    explicit InputService(InputServiceSettings settings = {}) : _inputSettings(std::move(settings)) {}

    static Engine::Event<>& OnBackButtonPressed();
    static Engine::Event<PointerEventArgs>& OnTap();
    static Engine::Event<PointerEventArgs>& OnPointerPressed();
    static Engine::Event<PointerEventArgs>& OnPointerReleased();
    static Engine::Event<DragEventArgs>& OnDrag();
    static Engine::Event<ZoomEventArgs>& OnZoom();

    static Engine::Vector2 CurrentMousePosition();

    // The mouse-button variant replaces touch processing (a desktop build that does not map the mouse to a
    // finger). Off by default: the SDL backend reports the mouse as finger 0, so touches are the one path.
    bool UsesMouseButtons() const { return _useMouseButtons; }
    void SetUsesMouseButtons(bool value) { _useMouseButtons = value; }

    // The drag radius of the current (or last) press, in pixels, squared.
    float SqrDragMinDistance() const { return _sqrDragMinDistance; }

protected:
    void OnSingletonInitialized() override;

private:
    void ProcessInput();
    void ProcessTouches();
    void Press(Engine::Vector2 position);
    // The pointer is at `p` now: starts or continues a drag.
    void MoveTo(Engine::Vector2 p);
    void ProcessMouse();
    void ProcessWheel();

    Input::InputServiceSettings _inputSettings;
    float _sqrDragMinDistance = 0;
    // Where the current press began, and which finger it is.
    Engine::Vector2 _pressPosition;
    int _pressFingerId = 0;
    Engine::Vector2 _currentPressedPosition;
    bool _pointerPressed = false;
    bool _dragging = false;
    bool _pinching = false;
    float _pinchDistance = 0;
    bool _useMouseButtons = false;
    Engine::Subscription _inputReady;
};

}  // namespace Brisko::Game::Logic::Input
