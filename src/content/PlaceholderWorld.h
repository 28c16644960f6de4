#pragma once

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

// Stand-ins until the city and the player character exist: flat open ground, a player object
// named "Player", the game camera and the sun. Each builder is separate so that the city and
// the player can replace theirs without touching the HUD.
namespace content::placeholder {

void BuildGround(platform::Scene& scene);
platform::SceneObject& BuildPlayer(platform::Scene& scene);
platform::SceneObject& BuildCamera(platform::Scene& scene, platform::SceneObject& player);
platform::SceneObject& BuildSun(platform::Scene& scene);

}  // namespace content::placeholder
