#pragma once
// A box collider: a local centre and size, oriented and scaled by the object's transform.

#include "engine/world/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(Vector3 center, Vector3 size, bool isTrigger = false);

    // Negative sizes are taken as their absolute values.
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);

protected:
    ColliderShape ComputeShape(const Matrix4x4& localToWorld) const override;

private:
    Vector3 _size = Vector3::One();
};

}  // namespace Engine
