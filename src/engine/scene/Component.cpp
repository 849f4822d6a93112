/*
 * Keeps a component's lifecycle callbacks in order and free of repeats. The flags _awoken,
 * _enabledCalled, _startQueued and _started record how far it has come: CallEnable does nothing
 * before CallAwake, and it queues the Start that the runtime later delivers through CallStart.
 * Disabling ends the routines and subscriptions that were tied to the component.
 */
#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Transform.h"

namespace Engine {

Component::~Component() {
    _subscriptions.clear();
    // The runtime may already be gone. If it exists, its queues hold raw pointers to this
    // component, which ForgetComponent clears.
    if (auto* runtime = Runtime::TryCurrent()) {
        runtime->Routines().StopAllOf(this);
        runtime->ForgetComponent(this);
    }
}

Transform* Component::GetTransform() const {
    return _gameObject ? _gameObject->GetTransform() : nullptr;
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject != nullptr && !IsDestroyRequested() && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // Before Awake, or on an inactive object, only the flag is stored; EndBuild reads it when it
    // wakes the component.
    if (_gameObject == nullptr || !_gameObject->ActiveInHierarchy() || !_awoken) {
        return;
    }
    if (enabled) {
        CallEnable();
    } else {
        CallDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine<> routine) {
    if (!IsActiveAndEnabled()) {
        Log::Error("A routine cannot start on a component that is inactive or disabled");
        return {};
    }
    return Runtime::Current().Routines().Start(std::move(routine), this);
}

bool Component::AcceptsSubscription() const {
    if (!IsActiveAndEnabled()) {
        Log::Error("A subscription cannot start on a component that is inactive or disabled");
        return false;
    }
    return true;
}

void Component::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
}

void Component::StopAllRoutines() {
    if (auto* runtime = Runtime::TryCurrent()) {
        runtime->Routines().StopAllOf(this);
    }
}

void Component::CallAwake() {
    if (_awoken) {
        return;
    }
    _awoken = true;
    Awake();
}

void Component::CallEnable() {
    if (_enabledCalled || !_awoken) {
        return;
    }
    _enabledCalled = true;
    MarkShownOrHidden();
    OnEnable();
    // Switching off and on again before Start has run must not queue the component twice.
    if (!_started && !_startQueued) {
        _startQueued = true;
        Runtime::Current().QueueStart(this);
    }
}

void Component::CallDisable() {
    if (!_enabledCalled) {
        return;
    }
    _enabledCalled = false;
    MarkShownOrHidden();
    OnDisable();
    StopAllRoutines();
    _subscriptions.clear();
}

void Component::MarkShownOrHidden() const {
    // Renderers, graphics, lights and cameras draw only while enabled; objects shown, hidden, created and
    // destroyed all pass through here.
    const Transform* transform = GetTransform();
    Redraw::Changed(transform != nullptr ? transform->ShownIn() : Redraw::Everything);
}

void Component::CallStart() {
    // Cleared even when Start is refused below, so that a component disabled while it waited can
    // be queued again by its next CallEnable.
    _startQueued = false;
    if (_started || !IsActiveAndEnabled()) {
        return;
    }
    _started = true;
    Start();
}

}  // namespace Engine
