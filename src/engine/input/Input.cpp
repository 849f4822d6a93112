/*
 * Gathers raw events between frames and turns them into one steady state per frame. The backend
 * calls only fill pending fields; BeginFrame moves those into the fields the getters read, then
 * empties the queues. Game code therefore sees nothing new until the next BeginFrame, and calling
 * it twice in a frame would drop the one-frame signals such as button down, text and scroll.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace Engine {

bool Input::GetMouseButton(int button) const {
    // An unknown button reads as not pressed instead of indexing outside the array.
    return button >= 0 && button < MouseButtonCount && _mouse[button];
}
bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < MouseButtonCount && _mouseDown[button];
}
bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < MouseButtonCount && _mouseUp[button];
}

void Input::PressTouch(int fingerId, Vector2 position) {
    _pending.push_back({fingerId, position, PendingTouch::Kind::Press});
}
void Input::MoveTouch(int fingerId, Vector2 position) {
    _pending.push_back({fingerId, position, PendingTouch::Kind::Move});
}
void Input::ReleaseTouch(int fingerId, Vector2 position) {
    _pending.push_back({fingerId, position, PendingTouch::Kind::Release});
}
void Input::CancelTouch(int fingerId) {
    _pending.push_back({fingerId, {}, PendingTouch::Kind::Cancel});
}

void Input::PressMouse(int button, Vector2 position) {
    // A button out of range is ignored, but its position still moves the pointer.
    if (button >= 0 && button < MouseButtonCount) {
        _pendingMouseDown[button] = true;
    }
    _pendingMousePosition = position;
}
void Input::ReleaseMouse(int button, Vector2 position) {
    if (button >= 0 && button < MouseButtonCount) {
        _pendingMouseUp[button] = true;
    }
    _pendingMousePosition = position;
}
void Input::MoveMouse(Vector2 position) {
    _pendingMousePosition = position;
}
void Input::Scroll(Vector2 delta) {
    _pendingScroll += delta;
}
void Input::PressBackKey() {
    _pendingBack = true;
}
void Input::AddText(std::string_view utf8) {
    _pendingText.append(utf8);
}
void Input::PressKey(Key key, bool shift) {
    _pendingKeys.push_back(key);
    // One shift value serves the whole frame: the latest key's, which stands until another key is
    // pressed.
    _pendingShift = shift;
}

void Input::BeginFrame() {
    // Touches that ended or were cancelled in the previous frame are gone now.
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Applied in arrival order, since later events build on earlier ones: a press at x 10 and a
    // move to x 14 give one Began touch at 14 with a delta of 4.
    for (const PendingTouch& p : _pending) {
        auto it = std::find_if(_touches.begin(), _touches.end(),
                               [&](const Touch& t) { return t.fingerId == p.fingerId; });
        switch (p.kind) {
            case PendingTouch::Kind::Press:
                if (it == _touches.end()) {
                    _touches.push_back({p.fingerId, p.position, {}, TouchPhase::Began});
                }
                break;
            case PendingTouch::Kind::Move:
                if (it != _touches.end() && it->phase != TouchPhase::Ended) {
                    it->deltaPosition += p.position - it->position;
                    it->position = p.position;
                    // Began is kept so that a finger which moves in its first frame is still seen
                    // to start.
                    if (it->phase != TouchPhase::Began) {
                        it->phase = TouchPhase::Moved;
                    }
                }
                break;
            case PendingTouch::Kind::Release:
                if (it != _touches.end()) {
                    it->deltaPosition += p.position - it->position;
                    it->position = p.position;
                    it->phase = TouchPhase::Ended;
                }
                break;
            case PendingTouch::Kind::Cancel:
                if (it != _touches.end()) {
                    // A cancel carries no real position, so the touch keeps its last one.
                    it->phase = TouchPhase::Canceled;
                }
                break;
        }
    }
    _pending.clear();

    for (int b = 0; b < MouseButtonCount; ++b) {
        // Both edges are worked out from last frame's _mouse, so they must precede its update. A
        // click that starts and ends between two frames gives down and up both true, with the
        // button not held.
        _mouseDown[b] = _pendingMouseDown[b] && !_mouse[b];
        _mouseUp[b] = _pendingMouseUp[b] && (_mouse[b] || _mouseDown[b]);
        if (_pendingMouseDown[b]) {
            _mouse[b] = true;
        }
        if (_pendingMouseUp[b]) {
            _mouse[b] = false;
        }
        _pendingMouseDown[b] = _pendingMouseUp[b] = false;
    }
    bool buttons = false;
    for (int b = 0; b < MouseButtonCount; ++b) {
        // A release counts as activity too, though the button is no longer held.
        buttons = buttons || _mouse[b] || _mouseUp[b];
    }
    const bool moved = !(_pendingMousePosition == _mousePosition);
    _mousePosition = _pendingMousePosition;
    _scrollDelta = _pendingScroll;
    _pendingScroll = {};
    _backKeyDown = _pendingBack;
    _pendingBack = false;
    // The swap hands over the new text, and the clear then discards last frame's, which would
    // otherwise return.
    _text.swap(_pendingText);
    _pendingText.clear();
    _keys.swap(_pendingKeys);
    _pendingKeys.clear();
    _shift = _pendingShift;
    _active = !_touches.empty() || buttons || moved || !(_scrollDelta == Vector2()) || _backKeyDown ||
              !_text.empty() || !_keys.empty();
}

}  // namespace Engine
