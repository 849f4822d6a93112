#pragma once
// Behaviour attached to a GameObject. The runtime calls, per component: Awake once (when its object is
// first active), OnEnable/OnDisable as it becomes active and enabled or not, Start once before its first
// Update, then FixedUpdate, Update and LateUpdate every frame, and OnDestroy when it is destroyed.

#include "engine/base/Event.h"
#include "engine/routine/Routine.h"
#include "engine/runtime/Redraw.h"
#include "engine/scene/Object.h"

#include <utility>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class Collider;
struct PointerEventData;

class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Routines tied to this component: they stop when it is disabled or destroyed, or when their handle
    // goes (Detach() the handle to leave them to the component alone).
    RoutineHandle StartRoutine(Routine<> routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Listens to `event` until this component is disabled or destroyed (refused, with a logged error,
    // while it is inactive or disabled, as routines are).
    template <class... Args, class Handler>
    void Subscribe(Event<Args...>& event, Handler&& handler) {
        if (AcceptsSubscription()) {
            _subscriptions.push_back(event.Subscribe(std::forward<Handler>(handler)));
        }
    }

    // Physics and pointer notifications (sent by the world and UI systems).
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(Collider* /*other*/) {}
    virtual void OnPointerClick(const PointerEventData& /*event*/) {}

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Runtime;

    void CallAwake();
    void CallEnable();
    void CallDisable();
    void MarkShownOrHidden() const;
    void CallStart();
    bool AcceptsSubscription() const;

    GameObject* _gameObject = nullptr;
    std::vector<Subscription> _subscriptions;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledCalled = false;
    bool _started = false;
    bool _startQueued = false;
};

}  // namespace Engine

#include "engine/scene/GameObject.h"

template <class T>
T* Engine::Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
