/*
 * Builds, wakes, moves and tears down the tree of game objects. A new object first receives its
 * transform and is then handed to its parent or to a scene's root list, which owns it from there
 * on. Adding a component or changing the active state drives the Awake, enable and disable calls,
 * with Awake queued while the runtime is building. Teardown is either queued through Destroy or
 * done on the spot by DestroyImmediate, which disables the tree, runs OnDestroy and marks
 * everything dead before the memory goes.
 */
#include "engine/scene/GameObject.h"

#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

namespace Engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then components in reverse order of addition (the transform last).
    _children.clear();
    // SetTransform keeps the transform at index 0, so popping from the back frees it last.
    // Clearing the vector in one call would leave the order to the library.
    while (!_components.empty()) {
        _components.pop_back();
    }
}

GameObject* GameObject::CreateInScene(std::string name, Scene& scene) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    object->SetTransform(std::make_unique<Transform>());
    return Attach(std::move(object), nullptr, &scene);
}

// Takes ownership and links the object into the tree. With a parent, the scene argument is ignored
// and the parent's scene is used, so a child and its parent agree on _scene. With neither parent
// nor scene, the object becomes a root of the active scene.
GameObject* GameObject::Attach(std::unique_ptr<GameObject> object, Transform* parent, Scene* scene) {
    GameObject* raw = object.get();
    if (parent != nullptr) {
        GameObject* parentObject = parent->GetGameObject();
        raw->_parent = parentObject;
        raw->_scene = parentObject->_scene;
        parentObject->_children.push_back(std::move(object));
    } else {
        if (scene == nullptr) {
            scene = Runtime::Current().Scenes().ActiveScene();
        }
        raw->_scene = scene;
        scene->_roots.push_back(std::move(object));
    }
    return raw;
}

void GameObject::SetTransform(std::unique_ptr<Component> transform) {
    transform->_gameObject = this;
    _transform = static_cast<Transform*>(transform.get());
    // Marked as awoken by hand, so PropagateActivation does not call or queue Awake for the
    // transform.
    transform->_awoken = true;
    // The front slot is what makes the destructor free the transform after the other components.
    _components.insert(_components.begin(), std::move(transform));
}

Scene* GameObject::GetScene() const {
    return _scene;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o != nullptr; o = o->_parent) {
        if (!o->_activeSelf) {
            return false;
        }
    }
    return true;
}

// Compares the effective state before and after the flag changes, because the flag alone does not
// decide it. Under an inactive parent, switching a child from false to true gives false both
// times, so no callbacks run; they come when the parent is activated.
void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    const bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    const bool isActive = ActiveInHierarchy();
    if (wasActive != isActive) {
        PropagateActivation(isActive);
    }
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (auto& child : _children) {
        child->SetLayerRecursively(layer);
    }
}

// Delivers a change of effective state to this object's components, then to its children. A child
// whose own flag is off is skipped with its whole subtree, since it was inactive before and stays
// so.
void GameObject::PropagateActivation(bool becameActive) {
    Runtime& runtime = Runtime::Current();
    // Indexing with a fresh size check is needed because the callbacks may add components, and a
    // reallocation would invalidate iterators.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->IsDestroyRequested()) {
            continue;
        }
        if (becameActive) {
            if (!ActiveInHierarchy()) {
                // An Awake or OnEnable above deactivated this object again.
                return;
            }
            if (!c->_awoken) {
                // During a build the component is queued and enabling is skipped along with Awake,
                // so no component wakes before its siblings and children exist.
                if (runtime.IsBuilding()) {
                    runtime.QueueAwake(c);
                    continue;
                }
                c->CallAwake();
            }
            // Tested after Awake, which may itself have disabled the component or deactivated the
            // object.
            if (c->_enabled && ActiveInHierarchy()) {
                c->CallEnable();
            }
        } else {
            c->CallDisable();
        }
    }
    for (size_t i = 0; i < _children.size(); ++i) {
        GameObject* child = _children[i].get();
        if (!child->_activeSelf) {
            continue;
        }
        if (becameActive && !ActiveInHierarchy()) {
            return;
        }
        child->PropagateActivation(becameActive);
    }
}

// Stores the component before any callback, so Awake can already reach its game object and be
// found by GetComponent. On an inactive object nothing is called here; PropagateActivation wakes
// the component on the first activation.
Component* GameObject::AddComponentInternal(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    if (!ActiveInHierarchy()) {
        return raw;
    }
    Runtime& runtime = Runtime::Current();
    if (runtime.IsBuilding()) {
        runtime.QueueAwake(raw);
        return raw;
    }
    raw->CallAwake();
    // Awake may have disabled the component, deactivated the object or requested destruction, and
    // each of these cancels the enable call.
    if (raw->_enabled && ActiveInHierarchy() && !raw->IsDestroyRequested()) {
        raw->CallEnable();
    }
    return raw;
}

void GameObject::Destroy(Object* object) {
    if (object == nullptr || object->IsDestroyRequested()) {
        return;
    }
    if (auto* component = dynamic_cast<Component*>(object)) {
        // _transform is a raw pointer into _components, so freeing the transform alone would leave
        // it dangling.
        if (component->GetGameObject() && component == component->GetGameObject()->GetTransform()) {
            Log::Error("A transform cannot be destroyed on its own: destroy its game object instead");
            return;
        }
        // Setting the flag makes a second Destroy return early, so the object is queued once. It
        // also hides the component from the GetComponent family at once, although it is freed
        // later.
        component->MarkDestroyRequested();
    } else if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        gameObject->MarkDestroyRequested();
    }
    Runtime::Current().QueueDestroy(object);
}

void GameObject::DestroyTree() {
    // Disable everything first (as deactivation would), then OnDestroy, then free.
    if (ActiveInHierarchy()) {
        PropagateActivation(false);
    }
    // Walks the tree without recursion and lists each parent before its descendants. With children
    // A and B, the stack pops B first, so the order is this, B with its subtree, then A with its
    // subtree.
    std::vector<GameObject*> stack{this};
    std::vector<GameObject*> order;
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (auto& child : o->_children) {
            stack.push_back(child.get());
        }
    }
    for (GameObject* o : order) {
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (c->_awoken && c != o->_transform) {
                c->OnDestroy();
            }
        }
    }
    // Liveness is cleared in a separate pass after the last OnDestroy, so those callbacks can
    // still follow a Ref to any object in the tree.
    for (GameObject* o : order) {
        o->MarkDead();
        for (auto& c : o->_components) {
            c->MarkDead();
        }
    }
}

void GameObject::DestroyImmediate(Object* object) {
    if (object == nullptr) {
        return;
    }
    if (auto* component = dynamic_cast<Component*>(object)) {
        GameObject* owner = component->GetGameObject();
        if (owner != nullptr && component == owner->GetTransform()) {
            Log::Error("A transform cannot be destroyed on its own: destroy its game object instead");
            return;
        }
        component->CallDisable();
        if (component->_awoken) {
            component->OnDestroy();
        }
        component->MarkDead();
        if (owner != nullptr) {
            auto it = std::find_if(owner->_components.begin(), owner->_components.end(),
                                   [&](const auto& c) { return c.get() == component; });
            if (it != owner->_components.end()) {
                // Moving the pointer out first means the component's destructor runs after the
                // erase, when the owner's list no longer contains it.
                std::unique_ptr<Component> doomed = std::move(*it);
                owner->_components.erase(it);
            }
        }
        return;
    }
    auto* gameObject = dynamic_cast<GameObject*>(object);
    if (gameObject == nullptr) {
        return;
    }
    gameObject->DestroyTree();
    // Holds the object until the function ends, so it is freed after it has left its parent's or
    // scene's list.
    std::unique_ptr<GameObject> doomed;
    if (gameObject->_parent != nullptr) {
        auto& siblings = gameObject->_parent->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const auto& c) { return c.get() == gameObject; });
        if (it != siblings.end()) {
            doomed = std::move(*it);
            siblings.erase(it);
        }
    } else if (gameObject->_scene != nullptr) {
        doomed = gameObject->_scene->Detach(gameObject);
    }
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    if (object->_parent != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root game objects");
        return;
    }
    Scene& persistent = Runtime::Current().Scenes().PersistentScene();
    if (object->_scene == &persistent || object->_scene == nullptr) {
        return;
    }
    // Detaching must come before the _scene update below, because the old scene is found through
    // that field.
    std::unique_ptr<GameObject> moved = object->_scene->Detach(object);
    if (!moved) {
        return;
    }
    // Each descendant stores its own _scene, so the whole subtree has to be updated and not just
    // the root.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->_scene = &persistent;
        for (auto& child : o->_children) {
            stack.push_back(child.get());
        }
    }
    persistent._roots.push_back(std::move(moved));
}

}  // namespace Engine
