/*
 * Defines plain value types that are copied freely and hold no resources, with short operations
 * inline and longer ones declared for the source file. Vectors feed quaternions and matrices: a
 * Quaternion turns a Vector3 directly, or goes through TRS into a Matrix4x4 that also carries
 * position and scale. Matrices pass points and directions through Vector4. Operators do not check
 * their input, so dividing by zero follows the usual float rules.
 */
#pragma once
// Small value types for positions, rotations, colours and rectangles. The world is left-handed (+x right,
// +y up, +z forward into the screen), the convention the authored scenes use; angles are degrees at the API.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine {

constexpr float Pi = 3.14159265358979323846f;
// Multiply by this before calling sin, cos or tan, and by Rad2Deg after asin or atan2.
constexpr float Deg2Rad = Pi / 180.0f;
constexpr float Rad2Deg = 180.0f / Pi;

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// t is not clamped, so values outside 0..1 extrapolate: Lerp(10, 20, 1.5) is 25. Pass t through
// Clamp01 to stay between the ends.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Equality with the tolerance the game uses for "is this float zero": relative 1e-6, at least 8 float
// epsilons.
bool Approximately(float a, float b);

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison of the components, without the tolerance of Approximately; the other types
    // here with a defaulted == compare the same way.
    constexpr bool operator==(const Vector2&) const = default;
    // Saves the square root when only comparing lengths, but the limit must be squared too: (3, 4)
    // gives 25, to be compared with 5 * 5.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vector2 can be passed wherever a Vector3 is expected and gets z = 0.
    constexpr Vector3(Vector2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 XY() const { return {x, y}; }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 Normalized() const;
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters, as swapping the arguments negates the result. Cross(Up(), Forward()) is
    // Right(), the order LookRotation relies on for its right axis.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
};

// Homogeneous coordinates for Matrix4x4::Multiply: w = 1 lets the translation act on a point, w =
// 0 leaves it out. The default w is 0.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// A rotation as long as its length is one; the default is no rotation. q and -q turn vectors
// identically, yet == tells them apart.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {}; }
    // Rotation by z, then x, then y degrees (the editor's Euler convention).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Normalized() const;
    // Only flips the vector part, which is the true inverse for unit length alone; call Normalized
    // first on anything else.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    bool operator==(const Quaternion&) const = default;
};

// Column-major 4x4 matrix (m[column * 4 + row]), as OpenGL expects.
struct Matrix4x4 {
    // Starts as the identity, so builders may set just the entries that differ from it.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);
    // Takes the row first although storage runs by column: At(0, 3) is m[12], the x translation.
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;     // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;  // affine
    Vector3 MultiplyVector(Vector3 v) const;
    Vector4 Multiply(Vector4 v) const;
    // Returns the identity when the determinant is nearly zero, so a caller cannot tell that case
    // from a real identity result.
    Matrix4x4 Inverse() const;
    Vector3 Translation() const { return {m[12], m[13], m[14]}; }
};

// Opaque white by default. Components normally run from 0 to 1, but nothing clamps them.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // From "#RRGGBB" or "#RRGGBBAA"; returns false on malformed text.
    static bool TryParseHex(const char* text, Color& out);
    // Divides by 255 rather than 256 so that 255 becomes exactly 1; 128 becomes about 0.502.
    static constexpr Color FromRGBA8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Axis-aligned rectangle; y grows upward in screen space (origin bottom-left), as the safe area reports it.
struct Rect {
    // Width and height are expected to be non-negative: with a negative size XMin exceeds XMax, or
    // YMin exceeds YMax, and Contains is false for every point.
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vector2 Size() const { return {width, height}; }
    // The left and bottom edges belong to the rectangle, the right and top ones do not, so a point
    // on the border between two neighbours is in just one of them. Rect(0, 0, 10, 10) holds (0, 0)
    // but not (10, 5), and an empty rectangle holds nothing.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Engine
