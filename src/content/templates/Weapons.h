#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace platform {
class Camera;
class Scene;
class SceneObject;
class Transform;
}  // namespace platform

namespace content::templates {

// The shot's templates: the bullet hole "BulletHit", the metal-hit sound "HitAudio" and the
// spark burst "Sparks".
void RegisterWeaponEffects();

// The ten weapon models (named and tagged "Weapon", each with its fire and reload sources, its
// "Flash" and its two hand targets) under the player's aiming grip, the reload grip with
// "ReloadGP", the "ReloadClip" magazine and the head's aim point "LookObj".
void BuildPlayerWeapons(platform::Scene& scene, platform::SceneObject& player);

// The store's picture studio, far from the city: each weapon's model on an inactive stand before
// its own camera "WeaponPictureCamera<N>" (off), which draws it into a render texture while on.
// Returns the cameras by weapon index; each camera's parent is its stand.
std::vector<platform::Camera*> BuildWeaponStudio(platform::Scene& scene);

// Weapon `index`'s model alone (no sounds, flash or hand targets) under `parent`, in metres, the
// grip at the origin and the barrel along +z: for displays.
platform::SceneObject& BuildWeaponModel(platform::Scene& scene, int index, platform::Transform& parent);

// The scope camera "RifleCamera", off until the scope opens.
void BuildRifleCamera(platform::Scene& scene);

// Practice targets "PracticeTarget1".. standing at `feet`, their faces turned by `yawDeg`.
void BuildPracticeTargets(platform::Scene& scene, const std::vector<platform::Vector3>& feet, float yawDeg);

}  // namespace content::templates

namespace content::templates {

// Hands the scope its cameras and HUD parts once the HUD, the player and the camera exist.
void ConnectWeapons(platform::Scene& scene, platform::SceneObject& player, platform::SceneObject& camera);

}  // namespace content::templates
