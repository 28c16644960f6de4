#pragma once

#include "platform/math/Color.h"

namespace platform {
class SceneObject;
}

namespace content::templates {

// The drivable car template, registered as a Prefab under this name. A copy carries a rigid
// body, four wheel colliders with their meshes, the VehicleController (disabled: it is on
// only while the player drives), the body colliders under "CarCollider", and the children
// the entry, exit and car-body behaviours look up by name.
constexpr const char* kCarPrefab = "Car";
// The larger bodies the story missions ask for (told apart by the first body box's size):
// a van (2.4 x 1.6 x 6.3 m) and a wide coupe (2.2 x 1.4 x 4.2 m).
constexpr const char* kVanPrefab = "Van";
constexpr const char* kCoupePrefab = "Coupe";

// Registers the templates (once; later calls do nothing).
void RegisterCar();

// Gives this car its own paint.
void PaintCar(platform::SceneObject& car, const platform::Color& paint);

// Car dimensions (metres), for placing and testing.
constexpr float kCarWheelRadius = 0.34f;
constexpr float kCarTrackHalf = 0.78f;      // wheel centre from the centre line
constexpr float kCarAxleFront = 1.3f, kCarAxleRear = -1.28f;
constexpr float kCarMass = 1200.0f;         // kg

}  // namespace content::templates
