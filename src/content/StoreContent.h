#pragma once

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace content {

struct CityInfo;

// Inside the gun store: the counter "GunStoreWeapons" with weapons on show and the marker
// "GunStorePointred" before it that opens the weapon store; both show while the player is inside.
// Built after the side activities (the store's doors).
void BuildStoreCounter(platform::Scene& scene, const CityInfo& city, platform::SceneObject& player);

}  // namespace content
