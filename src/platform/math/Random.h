#pragma once

#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

// Seeded generator (xoshiro128**). The static functions use one process-wide stream,
// seeded by --seed so that headless runs repeat exactly.
class Random {
public:
    explicit Random(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);

    uint32_t NextU32();
    // Float in [min, max], both ends included.
    float RangeF(float min, float max);
    // Integer in [min, maxExclusive - 1]; min when the range is empty.
    int RangeI(int min, int maxExclusive);
    float Value() { return RangeF(0.0f, 1.0f); }

    static Random& Global();
    static void InitState(uint32_t seed) { Global().Seed(seed); }
    static float Range(float min, float max) { return Global().RangeF(min, max); }
    static int Range(int min, int maxExclusive) { return Global().RangeI(min, maxExclusive); }
    static float value() { return Global().Value(); }
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();

private:
    uint32_t s_[4];
};

}  // namespace platform
