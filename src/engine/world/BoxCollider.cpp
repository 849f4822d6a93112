/*
 * Keeps a box size non-negative and builds the collider's shape from it; the constructor goes
 * through the setters so the same rules apply there.
 */
#include "engine/world/BoxCollider.h"

#include <cmath>

namespace Engine {

BoxCollider::BoxCollider(Vector3 center, Vector3 size, bool isTrigger) {
    SetCenter(center);
    SetSize(size);
    SetIsTrigger(isTrigger);
}

void BoxCollider::SetSize(Vector3 size) {
    _size = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    MarkChanged();
}

ColliderShape BoxCollider::ComputeShape(const Matrix4x4& localToWorld) const {
    return ColliderShape::FromBox(localToWorld, Center(), _size);
}

}  // namespace Engine
