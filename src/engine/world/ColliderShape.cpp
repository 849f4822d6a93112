/*
 * Builds world-space boxes and spheres from a transform matrix and tests them against rays and
 * each other. The two factories set the bounds and the valid flag; RayShape and Overlap check the
 * flag before picking the test for the kinds at hand, and the tests they call do not check it
 * again. Box tests work in the box's own axes, which must be orthonormal, so AxesFromMatrix comes
 * first.
 */
#include "engine/world/ColliderShape.h"

#include <cmath>
#include <limits>

namespace Engine {

namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector3 Column(const Matrix4x4& m, int c) {
    return {m.At(0, c), m.At(1, c), m.At(2, c)};
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Each world extent adds up what the three half sizes contribute along that world axis. A box with
// halves of 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
Bounds BoxBounds(const OrientedBox& b) {
    Vector3 e = Abs(b.axis[0]) * b.half.x + Abs(b.axis[1]) * b.half.y + Abs(b.axis[2]) * b.half.z;
    Bounds out;
    out.center = b.center;
    out.extents = e;
    return out;
}

// Orthonormal axes from the matrix columns (Gram-Schmidt), with the column lengths as scales. Columns of
// length zero are replaced by a perpendicular axis so the box stays well-formed (and flat).
void AxesFromMatrix(const Matrix4x4& m, Vector3 axis[3], Vector3& scale) {
    Vector3 c[3] = {Column(m, 0), Column(m, 1), Column(m, 2)};
    float len[3] = {c[0].Magnitude(), c[1].Magnitude(), c[2].Magnitude()};
    scale = {len[0], len[1], len[2]};
    constexpr float tiny = 1e-12f;
    Vector3 fallback[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        Vector3 v = len[i] > tiny ? c[i] / len[i] : Vector3{};
        for (int k = 0; k < i; ++k) {
            v = v - axis[k] * Vector3::Dot(v, axis[k]);
        }
        float l = v.Magnitude();
        if (l < 1e-6f) {
            // Degenerate column: take the first basis vector that is independent of the axes so far.
            for (Vector3 f : fallback) {
                Vector3 w = f;
                for (int k = 0; k < i; ++k) {
                    w = w - axis[k] * Vector3::Dot(w, axis[k]);
                }
                // At most two axes exist here, so the squared remainders of the three basis
                // vectors sum to at least 1 and one of them is at least 0.57 long. The threshold
                // skips those nearly parallel to an earlier axis.
                if (w.Magnitude() > 0.1f) {
                    v = w;
                    break;
                }
            }
            l = v.Magnitude();
        }
        axis[i] = v / l;
    }
}

}  // namespace

ColliderShape ColliderShape::FromBox(const Matrix4x4& localToWorld, Vector3 localCenter, Vector3 localSize) {
    ColliderShape s;
    s.kind = Kind::Box;
    Vector3 scale;
    AxesFromMatrix(localToWorld, s.box.axis, scale);
    s.box.center = localToWorld.MultiplyPoint3x4(localCenter);
    // The size is made positive because the tests need half sizes of zero or more. A local size of
    // 2 under a scale of 3 gives a half size of 3.
    s.box.half = Vector3::Scale(Abs(localSize), scale) * 0.5f;
    s.valid = Finite(s.box.center) && Finite(s.box.half) && Finite(s.box.axis[0]) && Finite(s.box.axis[1]) &&
              Finite(s.box.axis[2]);
    s.bounds = BoxBounds(s.box);
    return s;
}

ColliderShape ColliderShape::FromSphere(const Matrix4x4& localToWorld, Vector3 localCenter,
                                        float localRadius) {
    ColliderShape s;
    s.kind = Kind::Sphere;
    Vector3 scale;
    // The axes are only a by-product here; a sphere needs just the largest scale: radius 0.5 under
    // scales 1, 2 and 3 becomes 1.5.
    AxesFromMatrix(localToWorld, s.box.axis, scale);
    s.sphere.center = localToWorld.MultiplyPoint3x4(localCenter);
    s.sphere.radius = std::fabs(localRadius) * std::max({scale.x, scale.y, scale.z});
    s.valid = Finite(s.sphere.center) && std::isfinite(s.sphere.radius);
    s.bounds.center = s.sphere.center;
    s.bounds.extents = Vector3::One() * s.sphere.radius;
    return s;
}

namespace Intersection {

bool RayBox(const Engine::Ray& ray, const OrientedBox& box, float maxDistance, float& distance,
            Vector3& normal) {
    float tMin = -std::numeric_limits<float>::infinity();
    float tMax = std::numeric_limits<float>::infinity();
    Vector3 enterNormal;
    Vector3 d = ray.origin - box.center;
    const float half[3] = {box.half.x, box.half.y, box.half.z};
    // Each axis bounds the box by two parallel planes. tMin holds the latest entry and tMax the
    // earliest exit, so once tMin passes tMax the ray misses. From 5 units before a box of half
    // size 1, straight along an axis, the interval is 4 to 6 and the hit is at 4.
    for (int i = 0; i < 3; ++i) {
        float e = Vector3::Dot(box.axis[i], d);
        float f = Vector3::Dot(box.axis[i], ray.direction);
        if (std::fabs(f) > 1e-9f) {
            float t1 = (-e - half[i]) / f;
            float t2 = (-e + half[i]) / f;
            if (t1 > t2) {
                std::swap(t1, t2);
            }
            if (t1 > tMin) {
                tMin = t1;
                // Entering through the face that looks back at the ray.
                enterNormal = f > 0 ? -box.axis[i] : box.axis[i];
            }
            tMax = std::min(tMax, t2);
            if (tMin > tMax) {
                return false;
            }
        } else if (-e - half[i] > 0 || -e + half[i] < 0) {
            return false;  // parallel to the slab and outside it
        }
    }
    // A negative entry means the box is behind the origin or the origin lies inside it; neither is
    // a hit.
    if (tMin < 0 || tMin > maxDistance || !std::isfinite(tMin)) {
        return false;
    }
    distance = tMin;
    normal = enterNormal;
    return true;
}

bool RaySphere(const Engine::Ray& ray, const WorldSphere& sphere, float maxDistance, float& distance,
               Vector3& normal) {
    Vector3 m = ray.origin - sphere.center;
    float b = Vector3::Dot(m, ray.direction);
    float c = m.SqrMagnitude() - sphere.radius * sphere.radius;
    if (c < 0) {
        return false;  // the ray starts inside
    }
    if (b > 0) {
        return false;  // pointing away
    }
    // Solves the quadratic for a unit direction, so its leading factor is left out. Starting 5
    // before a sphere of radius 1 and aimed at the centre, b is -5, c is 24, disc is 1 and the
    // nearer root is 5 - 1 = 4.
    float disc = b * b - c;
    if (disc < 0) {
        return false;
    }
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) {
        return false;
    }
    distance = t;
    normal = (ray.GetPoint(t) - sphere.center).Normalized();
    return true;
}

bool RayShape(const Engine::Ray& ray, const ColliderShape& shape, float maxDistance, float& distance,
              Vector3& normal) {
    if (!shape.valid || ray.direction.SqrMagnitude() < 0.5f) {
        return false;
    }
    return shape.kind == ColliderShape::Kind::Box
               ? RayBox(ray, shape.box, maxDistance, distance, normal)
               : RaySphere(ray, shape.sphere, maxDistance, distance, normal);
}

bool BoxBox(const OrientedBox& a, const OrientedBox& b, Vector3* push) {
    // Separating-axis test: the 6 face normals and the 9 edge-pair cross products.
    const float ah[3] = {a.half.x, a.half.y, a.half.z};
    const float bh[3] = {b.half.x, b.half.y, b.half.z};
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
            // The epsilon keeps nearly parallel edges from producing a false separating axis.
            absR[i][j] = std::fabs(r[i][j]) + 1e-6f;
        }
    }
    Vector3 tw = b.center - a.center;
    const float t[3] = {Vector3::Dot(tw, a.axis[0]), Vector3::Dot(tw, a.axis[1]),
                        Vector3::Dot(tw, a.axis[2])};

    float best = std::numeric_limits<float>::infinity();
    Vector3 bestAxis;
    float bestSign = 1;
    for (int i = 0; i < 3; ++i) {
        float ra = ah[i];
        float rb = bh[0] * absR[i][0] + bh[1] * absR[i][1] + bh[2] * absR[i][2];
        // Depth along this face normal: the reaches of both boxes less the distance of the
        // centres. Below zero proves a gap; the smallest depth becomes the push. With halves of 1
        // and b 1.5 further along x, the depth is about 0.5 and a is pushed by -0.5.
        float overlap = ra + rb - std::fabs(t[i]);
        if (overlap < 0) {
            return false;
        }
        if (overlap < best) {
            best = overlap;
            bestAxis = a.axis[i];
            bestSign = t[i] > 0 ? -1.0f : 1.0f;
        }
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ah[0] * absR[0][j] + ah[1] * absR[1][j] + ah[2] * absR[2][j];
        float rb = bh[j];
        float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        float overlap = ra + rb - std::fabs(tj);
        if (overlap < 0) {
            return false;
        }
        if (overlap < best) {
            best = overlap;
            bestAxis = b.axis[j];
            bestSign = tj > 0 ? -1.0f : 1.0f;
        }
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ah[i1] * absR[i2][j] + ah[i2] * absR[i1][j];
            float rb = bh[j1] * absR[i][j2] + bh[j2] * absR[i][j1];
            // The cross product axis is not normalised, which does for a yes or no, as both sides
            // carry the same factor. No depth is taken here, so the push always lies along a face
            // normal.
            float tl = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (tl > ra + rb) {
                return false;
            }
        }
    }
    if (push != nullptr) {
        *push = bestAxis * (bestSign * best);
    }
    return true;
}

bool SphereBox(const WorldSphere& a, const OrientedBox& b, Vector3* push) {
    Vector3 d = a.center - b.center;
    const float half[3] = {b.half.x, b.half.y, b.half.z};
    float local[3], clamped[3];
    for (int i = 0; i < 3; ++i) {
        local[i] = Vector3::Dot(d, b.axis[i]);
        // Clamping the centre in box axes gives the nearest point of the box. A centre 1.5 along x
        // from a box of half 1 clamps to 1; with radius 1 the push is 1 - 0.5 = 0.5 outward.
        clamped[i] = std::clamp(local[i], -half[i], half[i]);
    }
    Vector3 closest = b.center + b.axis[0] * clamped[0] + b.axis[1] * clamped[1] + b.axis[2] * clamped[2];
    Vector3 delta = a.center - closest;
    float dist2 = delta.SqrMagnitude();
    if (dist2 > a.radius * a.radius) {
        return false;
    }
    if (push == nullptr) {
        return true;
    }
    if (dist2 > 1e-12f) {
        float dist = std::sqrt(dist2);
        *push = delta / dist * (a.radius - dist);
        return true;
    }
    // The centre is inside the box: leave through the nearest face.
    int axis = 0;
    float least = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        float depth = half[i] - std::fabs(local[i]);
        if (depth < least) {
            least = depth;
            axis = i;
        }
    }
    // The sphere must clear the face by its whole radius. At 0.75 along an axis of half 1 the
    // depth is 0.25, so radius 1 needs 1.25 and the centre ends at 2.
    float sign = local[axis] < 0 ? -1.0f : 1.0f;
    *push = b.axis[axis] * (sign * (least + a.radius));
    return true;
}

bool SphereSphere(const WorldSphere& a, const WorldSphere& b, Vector3* push) {
    Vector3 d = a.center - b.center;
    float reach = a.radius + b.radius;
    float dist2 = d.SqrMagnitude();
    if (dist2 > reach * reach) {
        return false;
    }
    if (push != nullptr) {
        float dist = std::sqrt(dist2);
        // Coinciding centres give no direction, so up is chosen instead of dividing by nearly
        // zero.
        Vector3 n = dist > 1e-6f ? d / dist : Vector3::Up();
        *push = n * (reach - dist);
    }
    return true;
}

bool Overlap(const ColliderShape& a, const ColliderShape& b, Vector3* push) {
    if (!a.valid || !b.valid || !a.bounds.Intersects(b.bounds)) {
        return false;
    }
    using Kind = ColliderShape::Kind;
    if (a.kind == Kind::Box && b.kind == Kind::Box) {
        return BoxBox(a.box, b.box, push);
    }
    if (a.kind == Kind::Sphere && b.kind == Kind::Sphere) {
        return SphereSphere(a.sphere, b.sphere, push);
    }
    if (a.kind == Kind::Sphere) {
        return SphereBox(a.sphere, b.box, push);
    }
    // SphereBox moves its sphere, which is b here, so the push is turned round to move a instead.
    bool hit = SphereBox(b.sphere, a.box, push);
    if (hit && push != nullptr) {
        *push = -*push;
    }
    return hit;
}

}  // namespace Intersection
}  // namespace Engine
