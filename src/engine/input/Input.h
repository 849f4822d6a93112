#pragma once
// The frame's input state. Backends (SDL, headless scripts in tests) feed raw events between frames;
// the runtime calls BeginFrame() once per frame before game code reads it.

#include "engine/base/Math.h"

#include <string>
#include <vector>

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels, origin bottom-left
    Vector2 deltaPosition;  // moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Editing keys for text fields; text itself arrives as UTF-8 through TextInput().
enum class Key { None, Backspace, Delete, Left, Right, Home, End, Enter, Tab, SelectAll, Copy, Cut, Paste };

class Input {
public:
    static constexpr int MouseButtonCount = 3;

    // Game side: the state of this frame.
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    const Touch& GetTouch(int index) const { return _touches[static_cast<size_t>(index)]; }
    const std::vector<Touch>& Touches() const { return _touches; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 MousePosition() const { return _mousePosition; }
    Vector2 MouseScrollDelta() const { return _scrollDelta; }
    bool BackKeyDown() const { return _backKeyDown; }
    const std::string& TextInput() const { return _text; }
    const std::vector<Key>& KeysDown() const { return _keys; }
    bool ShiftHeld() const { return _shift; }
    // Whether the player did anything this frame: a finger or button down, a move, a scroll, a key.
    bool Active() const { return _active; }

    // Backend side: raw events, applied at the next BeginFrame().
    void PressTouch(int fingerId, Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    void ReleaseTouch(int fingerId, Vector2 position);
    void CancelTouch(int fingerId);
    void PressMouse(int button, Vector2 position);
    void ReleaseMouse(int button, Vector2 position);
    void MoveMouse(Vector2 position);
    void Scroll(Vector2 delta);
    void PressBackKey();
    void AddText(std::string_view utf8);
    void PressKey(Key key, bool shift = false);

    // Turns the queued events into this frame's state: touches that ended last frame are gone, new
    // ones begin, moved ones report their delta, the others are stationary.
    void BeginFrame();

private:
    struct PendingTouch {
        int fingerId;
        Vector2 position;
        enum class Kind { Press, Move, Release, Cancel } kind;
    };

    std::vector<Touch> _touches;
    std::vector<PendingTouch> _pending;
    bool _mouse[MouseButtonCount] = {};
    bool _mouseDown[MouseButtonCount] = {};
    bool _mouseUp[MouseButtonCount] = {};
    bool _pendingMouseDown[MouseButtonCount] = {};
    bool _pendingMouseUp[MouseButtonCount] = {};
    Vector2 _mousePosition;
    Vector2 _pendingMousePosition;
    Vector2 _scrollDelta;
    Vector2 _pendingScroll;
    bool _backKeyDown = false;
    bool _pendingBack = false;
    std::string _text;
    std::string _pendingText;
    std::vector<Key> _keys;
    std::vector<Key> _pendingKeys;
    bool _shift = false;
    bool _pendingShift = false;
    bool _active = false;
};

}  // namespace Engine
