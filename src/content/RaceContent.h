#pragma once

class GUIControls;
namespace platform {
class Scene;
}

namespace content {

struct CityInfo;

// The races on the city's track: "Race" with its track controller, the race-missions marker,
// the opponent templates, the grid, the start marker, the checkpoints "RaceWaypoints", the
// race texts and the countdown canvas. After the story (the races talk to its controller).
void BuildRace(platform::Scene& scene, GUIControls& hub, const CityInfo& city);

// The opponent templates, registered as prefabs "RaceCar1" to "RaceCar5" (once).
void RegisterRaceCars();

}  // namespace content
