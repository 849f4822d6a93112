#pragma once
// Prefabs are builder functions registered by name (the authored content registers them at start);
// configuration refers to them by name. Instantiate builds a fresh tree and wakes it as a whole.

#include "engine/scene/GameObject.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

struct Prefab {
    std::string name;
    bool IsSet() const { return !name.empty(); }
};

namespace Prefabs {

using Builder = std::function<GameObject*(Transform* parent)>;

void Register(std::string name, Builder builder);
bool Exists(std::string_view name);
// nullptr (with a logged error) for an unknown or empty prefab.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);

}  // namespace Prefabs
}  // namespace Engine
