#pragma once
// Creating UI objects: a game object with a RectTransform on the UI layer (the layer the game's
// "is the pointer over the UI" check looks for).

#include "engine/ui/RectTransform.h"

#include <string>

namespace Engine::UI {

// Under `parent` (nullptr: at the root of the active scene).
GameObject* CreateUIObject(std::string name, Transform* parent);
// The same, returning its RectTransform.
RectTransform* CreateRect(std::string name, Transform* parent);

}  // namespace Engine::UI
