#pragma once
// What the event system tells a UI element about one pointer (a finger, or the mouse as finger 0).
// Positions are screen pixels with the origin at the bottom-left, like Input.

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/UIRaycast.h"

namespace Engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    // Moved since the previous event of this pointer.
    Vector2 delta;
    Vector2 pressPosition;
    // Mouse wheel (scroll events only): y > 0 scrolls up.
    Vector2 scrollDelta;
    bool dragging = false;
    // Cleared when the press turns into a drag of another element: such a press no longer clicks.
    bool eligibleForClick = false;
    // A slider or a text selection wants every movement, not only those past the drag threshold.
    bool useDragThreshold = true;
    double pressTime = 0;

    Ref<GameObject> pointerEnter;     // the topmost element under the pointer
    Ref<GameObject> pointerPress;     // the element that received the press
    Ref<GameObject> rawPointerPress;  // what was hit at the press, handler or not
    Ref<GameObject> pointerDrag;      // the element that receives the drag
    UIRaycastResult pointerCurrentRaycast;
    UIRaycastResult pointerPressRaycast;
};

}  // namespace Engine
