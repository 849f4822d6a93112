/*
 * Stores a local radius and builds the sphere's world shape from it and the collider's centre on
 * request.
 */
#include "engine/world/SphereCollider.h"

#include <cmath>

namespace Engine {

SphereCollider::SphereCollider(Vector3 center, float radius, bool isTrigger) {
    SetCenter(center);
    SetRadius(radius);
    SetIsTrigger(isTrigger);
}

void SphereCollider::SetRadius(float radius) {
    // The sign is dropped, so -2 is stored as 2.
    _radius = std::fabs(radius);
    MarkChanged();
}

ColliderShape SphereCollider::ComputeShape(const Matrix4x4& localToWorld) const {
    return ColliderShape::FromSphere(localToWorld, Center(), _radius);
}

}  // namespace Engine
