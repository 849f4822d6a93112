#pragma once
// A sphere collider: a local centre and radius; the radius scales with the largest axis scale.

#include "engine/world/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(Vector3 center, float radius, bool isTrigger = false);

    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    ColliderShape ComputeShape(const Matrix4x4& localToWorld) const override;

private:
    float _radius = 0.5f;
};

}  // namespace Engine
