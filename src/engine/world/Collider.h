#pragma once
// Base of the shapes the physics world knows. A collider on an object, or below an object with a
// Rigidbody, belongs to that body; without one it is static (it may still move with its transform).
// A trigger reports overlaps (OnTriggerEnter/Exit) instead of pushing bodies apart. Colliders take part
// while they are enabled on an active object.

#include "engine/scene/Component.h"
#include "engine/world/Bounds.h"
#include "engine/world/ColliderShape.h"
#include "engine/world/Ray.h"
#include "engine/world/RaycastHit.h"

#include <limits>

namespace Engine {

class Rigidbody;

class Collider : public Component {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // In the object's local space.
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);

    // The nearest Rigidbody on this object or its parents, or nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const;
    // The shape in world space as the transforms stand now.
    ColliderShape WorldShape() const;
    Bounds WorldBounds() const { return WorldShape().bounds; }
    // This collider alone: where the ray enters it within maxDistance.
    bool Raycast(const Ray& ray, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity()) const;

protected:
    Collider() = default;
    virtual ColliderShape ComputeShape(const Matrix4x4& localToWorld) const = 0;
    // Tells the physics world that the shape's parameters changed.
    void MarkChanged();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    Vector3 _center;
    bool _isTrigger = false;
};

}  // namespace Engine
