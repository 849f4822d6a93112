#pragma once
// A body the physics world moves: under gravity and forces when dynamic, following its transform when
// kinematic (a kinematic body below a moving object simply moves with it). Bodies translate only; their
// rotation is left to the game. A dynamic body is pushed out of solid colliders it runs into.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class ForceMode {
    Force,           // mass-scaled, over the step
    Acceleration,    // over the step, mass ignored
    Impulse,         // mass-scaled, at once
    VelocityChange,  // at once, mass ignored
};

class Rigidbody : public Component {
public:
    Rigidbody() = default;

    bool IsKinematic() const { return _isKinematic; }
    // Switching to kinematic drops the velocity; switching back starts the body at rest.
    void SetIsKinematic(bool isKinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity) { _useGravity = useGravity; }
    Vector3 Velocity() const { return _velocity; }
    void SetVelocity(Vector3 velocity);
    float Mass() const { return _mass; }
    // Must be positive and finite; other values are logged and ignored.
    void SetMass(float mass);
    // Linear damping per second (0: none).
    float Drag() const { return _drag; }
    void SetDrag(float drag);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // World position of the body (its transform's).
    Vector3 Position() const;
    // Teleports the body (a kinematic body just follows its transform anyway).
    void MovePosition(Vector3 position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    Vector3 _velocity;
    Vector3 _pendingAcceleration;  // applied (times the step) at the next step, then cleared
    float _mass = 1;
    float _drag = 0;
    bool _isKinematic = false;
    bool _useGravity = true;
};

}  // namespace Engine
