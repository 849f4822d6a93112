#pragma once
// What a pointer event tells its receivers: where the pointer is (pixels, origin bottom-left), which
// pointer it is (a touch's finger id, or -1 for the left mouse button) and the object that was pressed.

#include "engine/base/Math.h"

namespace Engine {

class GameObject;

struct PointerEventData {
    Vector2 position;
    int pointerId = 0;
    GameObject* pointerPress = nullptr;
};

}  // namespace Engine
