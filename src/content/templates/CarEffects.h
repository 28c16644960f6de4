#pragma once

namespace platform {
class SceneObject;
}

namespace content::templates {

inline constexpr const char* kVehicleHitPrefab = "VehicleHit";

// What breaks on a car: the flames under "Fire1" and "Fire2" (off until the body burns), the
// burnt material, the crash sound of a wreck and the body's scene settings (sea level, lift,
// who the blast hurts, what hides the player from a police car).
void AddCarBodyEffects(platform::SceneObject& car);

// The effect templates: "Bomb" (the blast, with the Explosion that throws its car), "OceanHit"
// (a wheel's splash), "OceanTerrainHit" (its spray on sand) and kVehicleHitPrefab (the knock a
// driven car or bike makes, copied by its EnterTextScript). Once; later calls do nothing.
void RegisterCarEffects();

}  // namespace content::templates
