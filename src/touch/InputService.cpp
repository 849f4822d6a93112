#include "touch/InputService.h"

#include "engine/runtime/Runtime.h"

namespace Brisko::Game::Logic::Input {

namespace {

struct InputServiceEvents {
    Engine::Event<> onBackButtonPressed;
    Engine::Event<PointerEventArgs> onTap;
    Engine::Event<PointerEventArgs> onPointerPressed;
    Engine::Event<PointerEventArgs> onPointerReleased;
    Engine::Event<DragEventArgs> onDrag;
    Engine::Event<ZoomEventArgs> onZoom;
};

InputServiceEvents& Events() {
    return Engine::RuntimeLocal<InputServiceEvents>();
}

}  // namespace

Engine::Event<>& InputService::OnBackButtonPressed() {
    return Events().onBackButtonPressed;
}
Engine::Event<PointerEventArgs>& InputService::OnTap() {
    return Events().onTap;
}
Engine::Event<PointerEventArgs>& InputService::OnPointerPressed() {
    return Events().onPointerPressed;
}
Engine::Event<PointerEventArgs>& InputService::OnPointerReleased() {
    return Events().onPointerReleased;
}
Engine::Event<DragEventArgs>& InputService::OnDrag() {
    return Events().onDrag;
}
Engine::Event<ZoomEventArgs>& InputService::OnZoom() {
    return Events().onZoom;
}

Engine::Vector2 InputService::CurrentMousePosition() {
    return Engine::Runtime::Current().GetInput().MousePosition();
}

void InputService::OnSingletonInitialized() {
    SingletonPersistent<InputService>::OnSingletonInitialized();
    float dpi = Engine::Runtime::Current().GetDisplay().Dpi();
    if (dpi == 0) {
        dpi = _inputSettings.DefaultDPI();
    }
    const float distance = dpi * _inputSettings.MinDragDistanceInches();
    _sqrDragMinDistance = distance * distance;
}

void InputService::Update() {
    const Engine::Input& input = Engine::Runtime::Current().GetInput();
    if (input.BackKeyDown()) {
        OnBackButtonPressed().Invoke();
    }
    if (_useMouseButtons) {
        ProcessMouse();
    } else {
        ProcessTouches();
        // A desktop mouse still zooms with its wheel; touches carry no wheel.
        ProcessWheel();
    }
}

// A touch stays in the frame's list during the frame it ends (Ended phase), like the platform reports it:
// the tap is raised in that frame and the release one frame later, once no touch is left.
void InputService::ProcessTouches() {
    const Engine::Input& input = Engine::Runtime::Current().GetInput();
    const int count = input.TouchCount();

    if (count > 0) {
        const PointerEventArgs args{0, _currentPressedPosition};
        if (!_dragging && !_pinching) {
            for (const Engine::Touch& touch : input.Touches()) {
                if (touch.phase == Engine::TouchPhase::Ended) {
                    OnTap().Invoke(args);
                }
            }
        }
    }

    if (count == 1 && _pointerPressed) {
        const Engine::Touch& touch = input.GetTouch(FirstTouch);
        if (touch.phase == Engine::TouchPhase::Moved) {
            const Engine::Vector2 p = touch.position;
            const Engine::Vector2 d = p - _currentPressedPosition;
            if (_dragging) {
                if (d.SqrMagnitude() > _sqrDragMinDistance) {
                    OnDrag().Invoke(DragEventArgs{d, _currentPressedPosition});
                }
            } else {
                _dragging = d.SqrMagnitude() > _sqrDragMinDistance;
            }
            _currentPressedPosition = p;
        }
    }

    if (count == 1 && !_pointerPressed) {
        _currentPressedPosition = input.GetTouch(FirstTouch).position;
        _pointerPressed = true;
        OnPointerPressed().Invoke(PointerEventArgs{0, _currentPressedPosition});
    }

    if (_pointerPressed && count == 0) {
        const PointerEventArgs args{0, _currentPressedPosition};
        // Both gesture flags end with the press, so a pinch that ends as a one-finger drag does not swallow
        // the next tap.
        _dragging = false;
        _pinching = false;
        _pointerPressed = false;
        OnPointerReleased().Invoke(args);
    }

    if (count == 2) {
        _dragging = false;
        const Engine::Touch& first = input.GetTouch(FirstTouch);
        const Engine::Touch& second = input.GetTouch(SecondTouch);
        if (second.phase == Engine::TouchPhase::Began) {
            _pinchDistance = Engine::Vector2::Distance(first.position, second.position);
        }
        if (first.phase == Engine::TouchPhase::Moved || second.phase == Engine::TouchPhase::Moved) {
            const float d = Engine::Vector2::Distance(first.position, second.position);
            const float zoom = d - _pinchDistance;
            _pinchDistance = d;
            _pinching = true;
            OnZoom().Invoke(ZoomEventArgs{zoom});
        }
    }
}

void InputService::ProcessMouse() {
    const Engine::Input& input = Engine::Runtime::Current().GetInput();
    const Engine::Vector2 mouse = input.MousePosition();

    if (input.GetMouseButton(LeftMouseButton) && _pointerPressed) {
        const Engine::Vector2 d = mouse - _currentPressedPosition;
        if (!_dragging) {
            _dragging = d.SqrMagnitude() > _sqrDragMinDistance;
        }
        if (_dragging) {
            OnDrag().Invoke(DragEventArgs{d, _currentPressedPosition});
        }
        _currentPressedPosition = mouse;
    }

    if (input.GetMouseButtonDown(LeftMouseButton) && !_pointerPressed) {
        _currentPressedPosition = mouse;
        _pointerPressed = true;
        OnPointerPressed().Invoke(PointerEventArgs{0, _currentPressedPosition});
    }

    if (input.GetMouseButtonUp(LeftMouseButton) && _pointerPressed) {
        const PointerEventArgs args{0, _currentPressedPosition};
        if (_dragging) {
            _dragging = false;
        } else {
            OnTap().Invoke(args);
        }
        _pointerPressed = false;
        OnPointerReleased().Invoke(args);
    }

    ProcessWheel();
}

void InputService::ProcessWheel() {
    const float y = Engine::Runtime::Current().GetInput().MouseScrollDelta().y;
    if (y != 0) {
        OnZoom().Invoke(ZoomEventArgs{y * _inputSettings.ZoomMultiplier()});
    }
}

}  // namespace Brisko::Game::Logic::Input
