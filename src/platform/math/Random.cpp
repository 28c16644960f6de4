/*
 * Produces repeatable random numbers, directions and rotations. Every draw comes down to NextU32,
 * which advances four words of state, and the static functions share the stream in Global, so one
 * extra or reordered call shifts every later result.
 */
#include "platform/math/Random.h"

#include <cmath>

namespace platform {

namespace {
uint32_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(uint32_t seed) {
    uint64_t x = seed;
    // Stretches the seed over all four words, so that neighbouring seeds start far apart.
    for (auto& s : s_) s = SplitMix(x);
}

uint32_t Random::NextU32() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

float Random::RangeF(float min, float max) {
    // 24 bits over [0, 2^24] inclusive so both ends can come up.
    uint32_t r = NextU32() % ((1u << 24) + 1);
    float u = static_cast<float>(r) / static_cast<float>(1u << 24);
    return min + (max - min) * u;
}

int Random::RangeI(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened to 64 bits because the distance from a large negative min to a large positive end
    // overflows an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextU32() % span));
}

Random& Random::Global() {
    static Random g(12345);
    return g;
}

Vector3 Random::onUnitSphere() {
    // Equal bands of z cover equal areas of the sphere, so a uniform z spreads points evenly with
    // no crowding at the poles.
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 6.2831853f);
    float r = std::sqrt(1.0f - z * z);
    return {r * std::cos(a), r * std::sin(a), z};
}

// Volume grows with the cube of the radius, so the cube root keeps points from bunching at the
// centre.
Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Quaternion Random::rotation() {
    return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace platform
