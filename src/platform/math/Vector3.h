/*
 * A three-component float vector for positions, directions and scales, with the geometric
 * operations built on Dot, Cross and sqrMagnitude. Methods that divide by a length or by Dot(n, n)
 * handle near-zero input explicitly, mostly by returning zero or the target, while the plain
 * division operators do not. Methods return new values, apart from the compound operators,
 * Normalize and the writable index operator.
 */
#pragma once

#include <cmath>

namespace platform {

// Left-handed, y up: +x right, +y up, +z forward. Units are metres unless stated.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // Equality with a small tolerance, as game code compares positions and normals.
    bool operator==(const Vector3& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }
    // Any index other than 0 or 1 reaches z; there is no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        float m = magnitude();
        // Vectors no longer than 1e-5 become exactly zero, which callers such as the quaternion
        // code test for to detect a missing direction.
        return m > 1e-5f ? *this / m : zero();
    }
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping the operands flips the result. In these axes up cross forward is
    // right, and forward cross right is up.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // Hands back the target itself on arrival, so a later comparison with it holds. The
        // tiny-length test covers a negative maxDelta when the points coincide.
        if (m <= maxDelta || m < 1e-9f) return target;
        return current + d / m * maxDelta;
    }
    // Angle in degrees between two directions, [0, 180].
    static float Angle(const Vector3& a, const Vector3& b) {
        // Takes one square root for the product of both lengths, so neither vector needs to be
        // unit. If either is near zero the angle is reported as 0.
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0;
        float c = Dot(a, b) / d;
        // Rounding can take the cosine of parallel vectors slightly past 1, where acos gives NaN.
        c = c < -1 ? -1 : (c > 1 ? 1 : c);
        return std::acos(c) * 57.29577951308232f;
    }
    // The size is the full angle between the vectors, not the angle as seen along the axis; the
    // axis supplies only the sign. From forward to right about up is +90, as their cross product
    // is up, and a zero dot product counts as positive.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        float a = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0 ? -a : a;
    }
    static constexpr Vector3 Project(const Vector3& v, const Vector3& n) {
        float s = Dot(n, n);
        // Dividing by Dot(n, n) means n need not be unit: v = (3, 4, 0) on n = (2, 0, 0) gives n *
        // (6 / 4) = (3, 0, 0).
        return s < 1e-15f ? zero() : n * (Dot(v, n) / s);
    }
    // Removes the part of v along n. A zero n projects to zero, so v comes back unchanged.
    static constexpr Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) { return v - Project(v, n); }
    static Vector3 ClampMagnitude(const Vector3& v, float max) {
        float m = v.magnitude();
        // A zero vector never reaches the division while max is zero or more.
        return m > max ? v / m * max : v;
    }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // Requires a unit n, since nothing here divides by its length. With n = up, (1, -1, 0) has dot
    // product -1 and becomes (1, 1, 0).
    static constexpr Vector3 Reflect(const Vector3& d, const Vector3& n) { return d - n * (2 * Dot(d, n)); }
};

constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

}  // namespace platform
