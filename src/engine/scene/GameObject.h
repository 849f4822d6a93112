/*
 * Declares the scene node and defines its templates for creating objects and looking up
 * components. Create builds an object with a transform and attaches it, and AddComponent passes
 * ownership of a new component to the non-template code that wakes it. The lookups match by
 * dynamic_cast and skip components whose destruction was requested, searching this object, its
 * subtree or its chain of parents. Parent, scene and child links describe the same tree from
 * different sides, so code that changes one must keep the others in step.
 */
#pragma once
// A named node of a scene: active flag, layer, a transform and components. Objects own their children;
// scenes own their root objects.

#include "engine/runtime/Redraw.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// Declarations are enough for the pointers in the class. The template bodies need the complete
// types, which is why Transform.h is included after the class.
class Component;
class Transform;
class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;

    // Creates an object under `parent` (or at the root of the active scene). Its components' Awake runs
    // as they are added, except while a scene or prefab is being built (then once the build ends).
    template <class TTransform = Transform>
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    static GameObject* CreateInScene(std::string name, Scene& scene);

    // Deferred to the end of the frame; works for game objects and components.
    static void Destroy(Object* object);
    static void DestroyImmediate(Object* object);
    // Keeps a root object (and its children) alive across scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Set by both creation functions before the object is attached, so objects in a tree have one.
    Transform* GetTransform() const { return _transform; }
    Scene* GetScene() const;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    int Layer() const { return _layer; }
    // Cameras draw the layers of their culling mask.
    void SetLayer(int layer) { Redraw::Assign(_layer, layer, Redraw::World); }
    void SetLayerRecursively(int layer);

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // These return the live containers, not copies. Adding or destroying entries while iterating
    // over them invalidates the iterators.
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
    GameObject* Parent() const { return _parent; }

private:
    // The friends reach the private links directly; Transform::SetParent, for one, rewrites
    // _parent, _scene and _children together.
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Runtime;
    friend class Component;

    // Leaves the transform and scene null. Create and CreateInScene complete the object with
    // SetTransform and Attach, in that order.
    explicit GameObject(std::string name);
    static GameObject* Attach(std::unique_ptr<GameObject> object, Transform* parent, Scene* scene);
    Component* AddComponentInternal(std::unique_ptr<Component> component);
    void SetTransform(std::unique_ptr<Component> transform);
    void PropagateActivation(bool becameActive);
    void DestroyTree();

    std::string _name;
    // The object's own switch. Whether it is really active also depends on each ancestor, see
    // ActiveInHierarchy.
    bool _activeSelf = true;
    int _layer = 0;
    // Not owning: points at the element SetTransform put at the front of _components.
    Transform* _transform = nullptr;
    // Null for a root object, whose owner is then _scene's root list instead of a parent's
    // _children.
    GameObject* _parent = nullptr;
    // Repeated in each object of a tree, so moving a tree to another scene means rewriting it
    // throughout.
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
};

}  // namespace Engine

#include "engine/scene/Transform.h"

namespace Engine {

template <class TTransform>
GameObject* GameObject::Create(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TTransform>, "the transform type must derive from Transform");
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    // The transform goes in before Attach, so the tree does not receive an object whose
    // GetTransform returns null.
    object->SetTransform(std::make_unique<TTransform>());
    return Attach(std::move(object), parent, nullptr);
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    // The cast is sound because AddComponentInternal returns the very pointer it was given. The
    // result may not have run Awake yet if the object is inactive or a build is in progress.
    return static_cast<T*>(AddComponentInternal(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        // The dynamic_cast also matches base classes and interfaces, so the first match in list
        // order wins, which may be a derived type. Asking for Transform finds the object's own
        // transform first, as it sits at index 0.
        if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->IsDestroyRequested()) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
        if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->IsDestroyRequested()) {
            out.push_back(typed);
        }
    }
    return out;
}

// Searches depth-first, an object's own components before its children. With firstOnly, out must
// be empty on entry, since a non-empty list is the signal to stop visiting siblings.
template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    // An inactive object ends the search for its whole subtree, as none of its descendants can be
    // active in the hierarchy.
    if (!includeInactive && !ActiveInHierarchy()) {
        return;
    }
    for (const auto& c : _components) {
        if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->IsDestroyRequested()) {
            out.push_back(typed);
            if (firstOnly) {
                return;
            }
        }
    }
    for (const auto& child : _children) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Starts at this object and not at its parent, and takes no account of active state.
    for (const GameObject* o = this; o != nullptr; o = o->_parent) {
        if (T* found = o->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace Engine
