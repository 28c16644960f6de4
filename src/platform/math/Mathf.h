/*
 * Stateless scalar functions for clamping, interpolation, wrapping, rounding and trigonometry.
 * Repeat is the base of the wrapping group: DeltaAngle folds its result into a signed difference,
 * and LerpAngle and MoveTowardsAngle go through DeltaAngle, so they take the short way round a
 * circle. Those angle functions work in degrees, while Sin, Cos, Tan and their inverses use
 * radians, so callers convert with Deg2Rad and Rad2Deg. SmoothDamp alone carries something from
 * call to call, through the velocity its caller holds.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

// Scalar helpers with the conventions the game's tuned numbers rely on (angles in degrees).
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Smallest normal float, not the gap between 1 and the next float: 1 + Epsilon is still 1.
    static constexpr float Epsilon = 1.17549435e-38f;
    static constexpr float Infinity = __builtin_inff();

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // 0 when a == b, as the callers expect rather than a division by zero.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    // Lands exactly on target once the gap is within maxDelta, so repeated calls settle instead of
    // swinging around it. A negative maxDelta moves away from target.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // Result in [0, length).
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    // Triangle wave between 0 and length. With length 3, t = 4 gives 3 - |4 - 3| = 2, and t = -1
    // first wraps to 5 and gives 1.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2);
        return length - std::fabs(t - length);
    }
    // Shortest signed difference in degrees, (-180, 180].
    static float DeltaAngle(float current, float target) {
        // From 350 to 10 the raw -340 wraps to 20, which stays; from 10 to 350 the raw 340 becomes
        // -20 below.
        float d = Repeat(target - current, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        return d;
    }
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float d = DeltaAngle(current, target);
        // Returns target as it was passed, so the number can jump by a whole turn: 350 towards 10
        // with maxDelta 30 gives 10, while maxDelta 5 gives 355.
        if (-maxDelta < d && d < maxDelta) return target;
        return MoveTowards(current, current + d, maxDelta);
    }
    // 1 for zero and positive values, -1 for negative.
    static float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }
    static float Abs(float f) { return std::fabs(f); }
    static int Abs(int v) { return v < 0 ? -v : v; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    static float Round(float f) { return std::nearbyint(f); }  // halves to even
    // The floor must come before the cast, which truncates towards zero: -1.5 gives -2 here, not
    // -1.
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    static int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
    static bool Approximately(float a, float b) {
        // The tolerance is a millionth of the larger magnitude. The Epsilon floor is what lets 0
        // equal 0 under the strict comparison; 0 and 1e-10 still differ.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // The curve 3t² - 2t³ has zero slope at both ends; t = 0.25 becomes 0.15625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Critically damped spring towards target; velocity is kept by the caller between calls.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity);
};

}  // namespace platform
