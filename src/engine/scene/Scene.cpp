/*
 * Searches, releases and destroys the root objects a scene owns. Destruction goes through
 * GameObject::DestroyImmediate, which comes back to Detach to take each root off the list.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace Engine {

Scene::~Scene() {
    _roots.clear();
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (const auto& r : _roots) {
        out.push_back(r.get());
    }
    return out;
}

// Checks the object itself before its children, so a parent wins over a descendant of the same
// name.
static GameObject* FindIn(GameObject* o, std::string_view name) {
    if (o->Name() == name) {
        return o;
    }
    for (const auto& child : o->Children()) {
        if (GameObject* found = FindIn(child.get(), name)) {
            return found;
        }
    }
    return nullptr;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& r : _roots) {
        if (GameObject* found = FindIn(r.get(), name)) {
            return found;
        }
    }
    return nullptr;
}

// Hands ownership to the caller, or returns null if the object is not a root here. The object's
// _scene is left unchanged.
std::unique_ptr<GameObject> Scene::Detach(GameObject* root) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [&](const auto& r) { return r.get() == root; });
    if (it == _roots.end()) {
        return nullptr;
    }
    std::unique_ptr<GameObject> out = std::move(*it);
    _roots.erase(it);
    return out;
}

void Scene::DestroyAll() {
    // Newest first, like a stack unwinding: later objects may refer to earlier ones.
    while (!_roots.empty()) {
        GameObject* last = _roots.back().get();
        // The loop ends because this call removes the root from _roots through its _scene, which
        // must therefore be this scene.
        GameObject::DestroyImmediate(last);
    }
}

}  // namespace Engine
