#pragma once

namespace platform {
class StateNode;
}

namespace app {

// The scene part of the state: the player's vehicle under its behaviours' class names and the
// vehicle's position while the player sits in it, then `nearby` (the 30 nearest vehicles and
// people within 150 m), `counts`, `markers` and `ui` (every active HUD text by name).
void CollectSceneState(platform::StateNode& s);

}  // namespace app
