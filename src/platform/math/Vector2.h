/*
 * A two-component float vector with arithmetic, length, interpolation and stepping, passed and
 * returned as a plain value. Lengths derive from sqrMagnitude, and the methods that divide by a
 * length check it first, whereas operator/ does not.
 */
#pragma once

#include <cmath>

namespace platform {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Equal means closer than 1e-5, as the compared distance is squared. This is not transitive: a
    // can equal b and b equal c while a and c differ.
    bool operator==(const Vector2& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        float m = magnitude();
        // Anything no longer than 1e-5 becomes zero instead of a direction made of rounding noise,
        // so the result is either unit length or exactly zero.
        return m > 1e-5f ? *this / m : zero();
    }
    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    static Vector2 ClampMagnitude(const Vector2& v, float max) {
        float m = v.magnitude();
        // Keeps the direction: (3, 4) has length 5, and with max 2 it becomes (1.2, 1.6).
        return m > max ? v / m * max : v;
    }
    static Vector2 MoveTowards(const Vector2& c, const Vector2& t, float maxDelta) {
        Vector2 d = t - c;
        float m = d.magnitude();
        // Returning t itself avoids overshoot and rounding drift. The second test guards the
        // division when maxDelta is negative and the points coincide.
        if (m <= maxDelta || m < 1e-9f) return t;
        return c + d / m * maxDelta;
    }
};

constexpr Vector2 operator*(float s, const Vector2& v) { return v * s; }

}  // namespace platform
