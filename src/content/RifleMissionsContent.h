#pragma once

namespace platform {
class Scene;
}  // namespace platform

class GUIControls;

namespace content {

struct CityInfo;

// "RifleMissions": its marker, the nine mission groups on the buildings the city placed them
// on (volumes, the player's positions, the roof floor, the rifle, gangsters, cars and the
// helicopter), their dialogs and HUD texts. After the story: it closes the story's marker.
void BuildRifleMissions(platform::Scene& scene, GUIControls& hub, const CityInfo& city);

}  // namespace content
