#pragma once
// Scene components that exist once. A second instance removes itself (only the component); an instance
// whose object was destroyed counts as absent. SingletonPersistent objects survive scene loads.

#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"

namespace Brisko::Utils {

template <class T>
class SingletonBase : public Engine::Component {
public:
    // The live instance, or nullptr.
    static T* Instance() { return Slot().instance.Get(); }

protected:
    // Derived classes call the base first, then do their own set-up.
    virtual void OnSingletonInitialized() {}

    // Returns false when this component was a duplicate and removed itself.
    bool RegisterSingleton() {
        auto& slot = Slot();
        if (slot.instance && slot.instance.Get() != static_cast<T*>(this)) {
            Engine::GameObject::Destroy(this);
            return false;
        }
        slot.instance = static_cast<T*>(this);
        return true;
    }

private:
    struct InstanceSlot {
        Engine::Ref<T> instance;
    };
    static InstanceSlot& Slot() { return Engine::RuntimeLocal<InstanceSlot>(); }
};

template <class T>
class SingletonPersistent : public SingletonBase<T> {
protected:
    void Awake() override {
        if (!this->RegisterSingleton()) {
            return;
        }
        Engine::GameObject* root = this->GetGameObject();
        while (root->Parent() != nullptr) {
            root = root->Parent();
        }
        Engine::GameObject::DontDestroyOnLoad(root);
        this->OnSingletonInitialized();
    }
};

template <class T>
class SceneSingleton : public SingletonBase<T> {
protected:
    void Awake() override {
        if (!this->RegisterSingleton()) {
            return;
        }
        this->OnSingletonInitialized();
    }
};

}  // namespace Brisko::Utils
