#pragma once

#include <cstdint>

#include "platform/math/Vector3.h"

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace content {

// Layers the player stands on: everything solid except people, triggers, water and itself.
uint32_t PlayerGroundMask();

// The player character "Player" standing at `feet`, facing `yawDeg`: rigid body, capsule with
// the two friction materials, the animator, the controller and its input, the weapon
// behaviour, the trigger volume, footstep and swimming sources, the children "RotationCube"
// and "EnterRotationCube", and a figure whose limbs follow the animator.
platform::SceneObject& BuildPlayer(platform::Scene& scene, platform::Vector3 feet, float yawDeg);

// The player at the scene's "PlayerStart" marker (active or not) with its position and yaw
// when there is one, else on the open ground in front of the start-screen camera, facing it.
platform::SceneObject& BuildPlayerAtStart(platform::Scene& scene);

// A seated figure dressed like the player, under `parent` at `local` (inactive): what shows in
// the driver's seat while the player object itself is switched off inside a vehicle.
platform::SceneObject& BuildSeatedPlayerFigure(platform::Scene& scene, platform::SceneObject& parent,
                                               platform::Vector3 local);

// Points the follow camera at the player and the player's input and controller at the
// camera; finds the crosshair "AimTexture" when the HUD has one.
void ConnectPlayerCamera(platform::SceneObject& player, platform::SceneObject& camera);

}  // namespace content
