#pragma once

namespace platform {
class SceneObject;
}
class GUIControls;

namespace content {

// The parked motorbikes on their spots, the helicopter on its pad, the unlock text, and the
// wiring of the flight buttons and the chase camera.
void PlaceMotorbikesAndHelicopter(GUIControls& hub, platform::SceneObject& player, platform::SceneObject& camera);

}  // namespace content
