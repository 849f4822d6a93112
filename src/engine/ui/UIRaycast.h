#pragma once
// The raycast of every user-interface element under a screen point, topmost first. The UI system
// installs the provider; without one (a bare headless runtime) nothing is ever hit.

#include "engine/base/Math.h"

#include <functional>
#include <vector>

namespace Engine {

class GameObject;

struct UIRaycastResult {
    GameObject* gameObject = nullptr;
    int depth = 0;  // draw order: higher is on top
};

namespace UIRaycast {

using Provider = std::function<std::vector<UIRaycastResult>(Vector2 screenPosition)>;

void SetProvider(Provider provider);
std::vector<UIRaycastResult> RaycastAll(Vector2 screenPosition);

}  // namespace UIRaycast
}  // namespace Engine
