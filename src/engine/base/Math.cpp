/*
 * Implements the longer operations on vectors, quaternions, matrices and colours. Rotations are
 * built from angles or directions as quaternions, and TRS turns them into matrices; LookAt chains
 * LookRotation, TRS and Inverse to get a view matrix. Vectors are columns, so in a product the
 * right-hand factor acts first. Degenerate input mostly falls back to a zero vector or the
 * identity instead of dividing by nearly zero. The functions keep no state between calls.
 */
#include "engine/base/Math.h"

#include <cfloat>
#include <cstdio>
#include <cstring>

namespace Engine {

bool Approximately(float a, float b) {
    // The relative part takes over once a value exceeds about 0.95; near zero the floor of about
    // 9.5e-7 decides. At 1000 the tolerance is 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8);
}

Vector3 Vector3::Normalized() const {
    float mag = Magnitude();
    // Vectors no longer than 1e-5 become exactly zero, which callers such as LookRotation test
    // for.
    return mag > 1e-5f ? *this / mag : Vector3{};
}

// The half angle is what makes q * v turn by the full angle: 90 degrees about y gives (0, 0.707,
// 0, 0.707). The axis may have any length above 1e-5.
Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float half = deg * Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // z first, then x, then y: q = qy * qx * qz.
    Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
    Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
    Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
    return qy * qx * qz;
}

// Not commutative: (a * b) * v equals a * (b * v), so b turns the vector first.
Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Rotates with two cross products instead of building a matrix, which holds only for a unit
// quaternion. For 90 degrees about y and v = (0, 0, 1), t is (1.414, 0, 0), t * w adds (1, 0, 0)
// and the last cross product adds (0, 0, -1), giving (1, 0, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalized() const {
    float mag = std::sqrt(x * x + y * y + z * z + w * w);
    if (mag < 1e-12f) {
        return Identity();
    }
    return {x / mag, y / mag, z / mag, w / mag};
}

static float WrapDegrees(float deg) {
    deg = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input, so -90 arrives here as -90 and leaves as 270.
    if (deg < 0) {
        deg += 360.0f;
    }
    // A tiny negative angle plus 360 can round to exactly 360, which would break the half-open
    // range.
    if (deg >= 360.0f) {
        deg -= 360.0f;
    }
    return deg;
}

// The angles describe the same rotation but need not be the ones passed to Euler. As x comes from
// asin, it lies within 90 degrees of zero before wrapping: Euler(100, 0, 0) reads back as about
// (80, 180, 180).
Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalized();
    // Inverse of q = qy * qx * qz.
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Reached when x is within about 0.26 degrees of straight up or down. There y and z turn about
    // nearly the same axis, so only their combined angle can be recovered.
    if (std::fabs(sinX) > 0.99999f) {
        // Gimbal lock: put the whole remaining rotation into y.
        ex = std::copysign(Pi / 2, sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    return {WrapDegrees(ex * Rad2Deg), WrapDegrees(ey * Rad2Deg), WrapDegrees(ez * Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    // Normalized yields either unit length or exact zero, so this catches a direction too short to
    // use, and the same test on r catches an up parallel to f.
    if (f.SqrMagnitude() < 1e-12f) {
        return Identity();
    }
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() < 1e-12f) {
        // With up along f, world x stands in for up: looking straight up gives r = (0, 0, 1) and u
        // = (1, 0, 0).
        r = Vector3::Cross(Vector3{1, 0, 0}, f).Normalized();
        if (r.SqrMagnitude() < 1e-12f) {
            r = {1, 0, 0};
        }
    }
    // Derived again from f and r, so the up passed in only needs to point roughly upwards, not be
    // perpendicular to forward.
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // The trace equals 4w² - 1, so a positive one means w is large enough to divide by. Otherwise
    // the largest diagonal entry picks the largest of x, y and z as divisor, which keeps s away
    // from zero. Facing (0, 0, -1) gives the diagonal -1, 1, -1, so the y branch runs with s = 4
    // and q = (0, 1, 0, 0).
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// Scales first, then rotates, then translates. The first three columns are the rotated axes times
// their scale, and the fourth is the position. The rotation must be of unit length, as it is not
// normalised here.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 out;
    float x = r.x, y = r.y, z = r.z, w = r.w;
    float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y,
          wz = w * z;
    out.m[0] = (1 - 2 * (yy + zz)) * s.x;
    out.m[1] = (2 * (xy + wz)) * s.x;
    out.m[2] = (2 * (xz - wy)) * s.x;
    out.m[3] = 0;
    out.m[4] = (2 * (xy - wz)) * s.y;
    out.m[5] = (1 - 2 * (xx + zz)) * s.y;
    out.m[6] = (2 * (yz + wx)) * s.y;
    out.m[7] = 0;
    out.m[8] = (2 * (xz + wy)) * s.z;
    out.m[9] = (2 * (yz - wx)) * s.z;
    out.m[10] = (1 - 2 * (xx + yy)) * s.z;
    out.m[11] = 0;
    out.m[12] = t.x;
    out.m[13] = t.y;
    out.m[14] = t.z;
    out.m[15] = 1;
    return out;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    // Left-handed view space (camera looks down +z) into OpenGL clip space.
    Matrix4x4 out;
    // The default matrix is the identity, and its 1 at (3, 3) would otherwise be added to w.
    std::memset(out.m, 0, sizeof(out.m));
    float f = 1.0f / std::tan(fovYDeg * Deg2Rad * 0.5f);
    out.At(0, 0) = f / aspect;
    out.At(1, 1) = f;
    // These two entries map zNear to -1 and zFar to 1 after the divide by w, which is the
    // view-space z. With 1 and 3 they are 2 and -3: z = 1 gives -1 / 1, and z = 3 gives 3 / 3. The
    // two distances must differ.
    out.At(2, 2) = (zFar + zNear) / (zFar - zNear);
    out.At(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    out.At(3, 2) = 1.0f;
    return out;
}

// Maps the box to -1..1 on each axis; opposite sides must differ. The identity's last row stays,
// so w remains 1. With left 0 and right 800, x = 200 lands at 0.5 - 1 = -0.5.
Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 out;
    out.At(0, 0) = 2.0f / (right - left);
    out.At(1, 1) = 2.0f / (top - bottom);
    out.At(2, 2) = 2.0f / (zFar - zNear);
    out.At(0, 3) = -(right + left) / (right - left);
    out.At(1, 3) = -(top + bottom) / (top - bottom);
    out.At(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return out;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    // World-to-view for a left-handed camera looking down +z.
    Quaternion rot = Quaternion::LookRotation(target - eye, up);
    // This places the camera in the world like any object; the view matrix is the way back.
    Matrix4x4 camToWorld = TRS(eye, rot, Vector3::One());
    return camToWorld.Inverse();
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // A separate result keeps the inputs intact while they are read, so m = m * m works.
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += At(r, k) * o.At(k, c);
            }
            out.At(r, c) = sum;
        }
    }
    return out;
}

Vector4 Matrix4x4::Multiply(Vector4 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
            At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = Multiply({p.x, p.y, p.z, 1});
    // A point with w at zero has no finite projection, so it is returned undivided.
    if (std::fabs(r.w) < 1e-12f) {
        return {r.x, r.y, r.z};
    }
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    Vector4 r = Multiply({p.x, p.y, p.z, 1});
    return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    // With w = 0 the translation column drops out, so directions rotate and scale but do not move.
    Vector4 r = Multiply({v.x, v.y, v.z, 0});
    return {r.x, r.y, r.z};
}

// Builds the transposed cofactor matrix and divides it by the determinant, so it also handles
// projections and not only affine matrices.
Matrix4x4 Matrix4x4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing the four cofactors already computed.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 out;
    // A matrix that cannot be inverted, such as one with a zero scale, gives the identity. The
    // limit also catches very small scales: 1e-7 on all three axes has a determinant of 1e-21.
    if (std::fabs(det) < 1e-20f) {
        return Identity();
    }
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) {
        out.m[i] = inv[i] * det;
    }
    return out;
}

bool Color::TryParseHex(const char* text, Color& out) {
    if (text == nullptr || text[0] != '#') {
        return false;
    }
    size_t len = std::strlen(text + 1);
    if (len != 6 && len != 8) {
        return false;
    }
    // Alpha starts at 255, so the six-digit form is opaque.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < len / 2; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[1 + i * 2 + k];
            unsigned d;
            if (c >= '0' && c <= '9') {
                d = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                d = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                d = static_cast<unsigned>(c - 'A' + 10);
            } else {
                return false;
            }
            // "7f" builds up as 7, then 7 * 16 + 15 = 127.
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    // Reached only once all digits are valid, so a failed parse leaves the caller's colour
    // untouched.
    out = FromRGBA8(static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]),
                    static_cast<uint8_t>(v[3]));
    return true;
}

}  // namespace Engine
