#pragma once

namespace platform {
class SceneObject;
}
class GUIControls;

namespace content {

// What the car entry and exit need from the scene: the door sounds on "CarDoorAudio" and the
// layers the door probes hit.
void ConnectCarEntry(GUIControls& hub, platform::SceneObject& player);
// The layers a door probe hits: the ground, buildings, props and other vehicles, never the player.
unsigned DoorProbeMask();

}  // namespace content
