/*
 * Works out shot damage over distance from the weapon table, and the decal scale for a hit car.
 */
#include "combat/WeaponTable.h"

#include <algorithm>
#include <cmath>

namespace weapons {

int Damage(int index, float d) {
    if (index < 0 || index >= kCount) return 0;
    const Weapon& w = kWeapons[static_cast<size_t>(index)];
    const float e = w.falloffEnd;
    // Pistol at 12 m: (23 - 12) / (23 - 1) = 0.5, so 12 damage.
    float t = std::clamp((e - d) / (e - 1), 0.0f, 1.0f);
    t = std::max(t, w.damageFloor);
    return static_cast<int>(t * w.baseDamage);
}

float CarDecalScale(float s) {
    constexpr float kTolerance = 1e-3f;
    if (s > 10) return 0.1f / s;
    if (std::fabs(s - 1) < kTolerance) return 0.05f;
    if (std::fabs(s - 1.01f) < kTolerance) return 0.1f;
    return 0.15f;
}

}  // namespace weapons
