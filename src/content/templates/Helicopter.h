#pragma once

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace content::templates {

// The helicopter template (copies are named "Helicopter", the name the entry looks up): a
// kinematic body until flown, the colliders "Cube" (body) and "LandingCollider" (skids), the
// main and tail rotors, the boarding children "HelicopterArea", "EnterPos" (with its box),
// "EnterPos1", "CarDoor"/"CarDoorHandle", "EnterTarget", "ExitPos", the missile launch points,
// the spray and its HelicopterControls (off until flown). Its nose points along its own +x.
constexpr const char* kHelicopterPrefab = "HelicopterTemplate";
// A missile: a small body without gravity, launched by a push, with the MissileScript that
// blows it up (the "Bomb" blast) at its first contact.
constexpr const char* kMissilePrefab = "HelicopterMissile";
constexpr float kHelicopterMass = 1200;  // kg

// Registers the templates (once; later calls do nothing).
void RegisterHelicopter();

}  // namespace content::templates
