#pragma once

namespace platform {
class Scene;
}

namespace content {

// The game scene: the hub first, then the world, the player and the camera.
void BuildFreeRoam(platform::Scene& scene);

}  // namespace content
