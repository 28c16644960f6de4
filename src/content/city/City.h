#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace content {

namespace city {
struct CityLayout;
}

// What BuildCity made: the objects that the game's other builders hook their behaviours to.
struct CityInfo {
    platform::SceneObject* root = nullptr;           // "City": terrain, roads, buildings, props, track
    platform::SceneObject* waypoints = nullptr;      // "Waypoints": every traffic node, in lane order
    platform::SceneObject* ocean = nullptr;          // "Ocean" with its five children
    // "CityAnchors": named places, one child per group. Inactive, so that finding objects by
    // name never returns an anchor; an activity can take its anchor over (re-parent it,
    // activate it) or just read its pose.
    platform::SceneObject* anchors = nullptr;
    platform::SceneObject* spawnCubes = nullptr;     // "SpawnCubes": the traffic spawn-zone triggers
    platform::SceneObject* startVehicles = nullptr;  // "StartVehicles": inactive cars, one per start choice
    platform::SceneObject* raceTrack = nullptr;      // "RaceTrack": asphalt ("Roads") and walls ("road")
    platform::SceneObject* skidmarks = nullptr;      // "Skidmarks": the scene's one SkidmarkManager
    platform::SceneObject* startNodeA = nullptr;     // nodes for the two traffic cars placed at start
    platform::SceneObject* startNodeB = nullptr;
    std::vector<platform::SceneObject*> nodes;       // the "Waypoint" objects by layout index
    std::shared_ptr<const city::CityLayout> layout;

    // An anchor object by "Group/Name" (or by name alone, the first one), else null.
    platform::SceneObject* Anchor(const std::string& path) const;
};

// Builds the city of "FreeRoam 11" into `scene`, deterministically from `seed`: terrain and
// mountains, sea and shore, streets, buildings, props, race track, the traffic network and
// the named anchors. Registers the game's layers and the car template if need be.
CityInfo BuildCity(platform::Scene& scene, uint32_t seed);

// "CityPreview": the city with a camera at the start-screen view and a sun, for looking at it.
void RegisterCityScenes();

}  // namespace content
