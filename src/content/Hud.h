#pragma once

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform
class GUIControls;

namespace content {

// The hub "GUI" with every canvas, HUD element, dialog and menu the start-up wires. Built
// first in the game scene so that the hub starts before every other behaviour.
GUIControls& BuildHub(platform::Scene& scene);

// Hands the hub the player and the camera once the world around it is built.
void ConnectHub(GUIControls& hub, platform::SceneObject& player, platform::SceneObject& camera);

}  // namespace content
