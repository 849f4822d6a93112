/*
 * Holds the motion state of a body and guards what goes into it: a rejected value is logged and
 * the old one stays. Lasting forces gather in the pending acceleration for the next physics step,
 * while instant ones change the velocity right away. The body is registered with Physics only
 * between OnEnable and OnDisable.
 */
#include "engine/world/Rigidbody.h"

#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "engine/world/Physics.h"

#include <cmath>

namespace Engine {

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void Rigidbody::SetIsKinematic(bool isKinematic) {
    // Setting the current value again returns early, so it does not stop a moving body.
    if (_isKinematic == isKinematic) {
        return;
    }
    _isKinematic = isKinematic;
    _velocity = {};
    _pendingAcceleration = {};
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (!Finite(velocity)) {
        Log::Error("Rigidbody velocity must be finite; the value is ignored");
        return;
    }
    _velocity = velocity;
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN, which compares false, is refused too. AddForce
    // divides by the mass, so it must not be zero.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::ErrorFormat("Rigidbody mass must be positive and finite, got {0}; the value is ignored", mass);
        return;
    }
    _mass = mass;
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) {
        Log::ErrorFormat("Rigidbody drag must be zero or positive, got {0}; the value is ignored", drag);
        return;
    }
    _drag = drag;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Error("Rigidbody force must be finite; the force is ignored");
        return;
    }
    if (_isKinematic) {
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            // With mass 2, a force of 10 adds an acceleration of 5 here; as an Impulse it adds a
            // velocity of 5 at once.
            _pendingAcceleration += force / _mass;
            break;
        case ForceMode::Acceleration:
            _pendingAcceleration += force;
            break;
        case ForceMode::Impulse:
            _velocity += force / _mass;
            break;
        case ForceMode::VelocityChange:
            _velocity += force;
            break;
    }
}

Vector3 Rigidbody::Position() const {
    return GetTransform() ? GetTransform()->Position() : Vector3{};
}

void Rigidbody::MovePosition(Vector3 position) {
    if (!Finite(position)) {
        Log::Error("Rigidbody position must be finite; the move is ignored");
        return;
    }
    if (GetTransform()) {
        GetTransform()->SetPosition(position);
    }
}

void Rigidbody::OnEnable() {
    Physics::Instance().Register(this);
}

void Rigidbody::OnDisable() {
    // Without a physics instance there is nothing to leave, and none is created just for that.
    if (Physics* physics = Physics::TryInstance()) {
        physics->Unregister(this);
    }
}

}  // namespace Engine
