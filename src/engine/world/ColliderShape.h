#pragma once
// The world-space shapes of colliders (oriented boxes and spheres) and the geometric queries the physics
// world runs on them: ray hits and overlaps with the push that separates two shapes.

#include "engine/base/Math.h"
#include "engine/world/Bounds.h"
#include "engine/world/Ray.h"

namespace Engine {

struct OrientedBox {
    Vector3 center;
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // orthonormal
    Vector3 half;                                         // half sizes along the axes, >= 0
};

struct WorldSphere {
    Vector3 center;
    float radius = 0;
};

struct ColliderShape {
    enum class Kind { Box, Sphere };
    Kind kind = Kind::Box;
    OrientedBox box;
    WorldSphere sphere;
    Bounds bounds;       // axis-aligned box around the shape
    bool valid = false;  // false when the transform is not finite: such a shape takes part in nothing

    // A box of the given local centre and size under a local-to-world matrix. Shear is dropped (the axes
    // are the matrix columns made orthogonal); a column scaled to zero gives a flat box.
    static ColliderShape FromBox(const Matrix4x4& localToWorld, Vector3 localCenter, Vector3 localSize);
    // The radius scales with the largest axis scale, so a squashed sphere still stays a sphere.
    static ColliderShape FromSphere(const Matrix4x4& localToWorld, Vector3 localCenter, float localRadius);
};

namespace Intersection {

// Where the ray enters the shape, within [0, maxDistance]. A ray that starts inside a shape does not hit
// it (only surfaces crossed from outside count).
bool RayBox(const Ray& ray, const OrientedBox& box, float maxDistance, float& distance, Vector3& normal);
bool RaySphere(const Ray& ray, const WorldSphere& sphere, float maxDistance, float& distance,
               Vector3& normal);
bool RayShape(const Ray& ray, const ColliderShape& shape, float maxDistance, float& distance,
              Vector3& normal);

// Whether two shapes overlap (touching counts). When they do and push is given, *push is the shortest
// translation of `a` that separates it from `b`.
bool BoxBox(const OrientedBox& a, const OrientedBox& b, Vector3* push);
bool SphereBox(const WorldSphere& a, const OrientedBox& b, Vector3* push);
bool SphereSphere(const WorldSphere& a, const WorldSphere& b, Vector3* push);
bool Overlap(const ColliderShape& a, const ColliderShape& b, Vector3* push);

}  // namespace Intersection
}  // namespace Engine
