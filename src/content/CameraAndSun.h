#pragma once

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

// The game camera with its follow, vehicle and helicopter behaviours, and the sun.
namespace content {

// "Main Camera", orbiting the player's "CameraTarget"; the vehicle cameras start disabled.
platform::SceneObject& BuildGameCamera(platform::Scene& scene, platform::SceneObject& player);
// "Light1": the directional light with soft shadows.
platform::SceneObject& BuildSun(platform::Scene& scene);

}  // namespace content
