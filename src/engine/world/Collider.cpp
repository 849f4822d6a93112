/*
 * Connects colliders to the physics world: enabling one registers it, disabling one unregisters
 * it, and a changed trigger flag or centre marks the world dirty. The world shape is computed from
 * the transform on every call, so queries follow a moved object at once. A ray test fills the hit
 * record only when the shape was struck.
 */
#include "engine/world/Collider.h"

#include "engine/scene/GameObject.h"
#include "engine/world/Physics.h"
#include "engine/world/Rigidbody.h"

namespace Engine {

Transform* RaycastHit::GetTransform() const {
    return collider ? collider->GetTransform() : nullptr;
}

Rigidbody* RaycastHit::GetRigidbody() const {
    return collider ? collider->AttachedRigidbody() : nullptr;
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger != isTrigger) {
        _isTrigger = isTrigger;
        MarkChanged();
    }
}

void Collider::SetCenter(Vector3 center) {
    _center = center;
    MarkChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    return GetGameObject() ? GetGameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

ColliderShape Collider::WorldShape() const {
    // Without a transform the default shape is returned, whose valid flag is false, so RayShape
    // and Overlap reject it.
    return GetTransform() ? ComputeShape(GetTransform()->LocalToWorldMatrix()) : ColliderShape{};
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float distance = 0;
    Vector3 normal;
    if (!Intersection::RayShape(ray, WorldShape(), maxDistance, distance, normal)) {
        return false;
    }
    hit.collider = const_cast<Collider*>(this);
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    return true;
}

void Collider::MarkChanged() {
    if (Physics* physics = Physics::TryInstance()) {
        physics->MarkDirty();
    }
}

void Collider::OnEnable() {
    Physics::Instance().Register(this);
}

void Collider::OnDisable() {
    if (Physics* physics = Physics::TryInstance()) {
        physics->Unregister(this);
    }
}

}  // namespace Engine
