#pragma once
// What a ray or line cast found: the collider, where and how far along the ray.

#include "engine/base/Math.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;      // surface normal at the point, facing the ray's origin side
    float distance = 0;  // from the ray's origin, in world units

    Transform* GetTransform() const;
    Rigidbody* GetRigidbody() const;
};

}  // namespace Engine
