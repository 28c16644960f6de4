/*
 * Registers the traffic car templates, then puts a CarSpawnScript on the "AI" object and fills it
 * from the city data and the template masks. Registration comes ahead of the TrafficPrefabs call
 * that hands the spawner its vehicles.
 */
#include "content/TrafficScene.h"

#include "content/GameLayers.h"
#include "content/city/City.h"
#include "content/templates/TrafficCars.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "world/CarSpawnScript.h"

namespace content {

void BuildTraffic(platform::Scene& scene, const CityInfo& city) {
    templates::RegisterTrafficCars();
    platform::SceneObject* ai = scene.Find("AI");
    // An "AI" object already in the scene is reused, so ai is non-null from here on.
    if (!ai) ai = &scene.CreateObject("AI");
    auto* spawner = ai->AddComponent<CarSpawnScript>();
    spawner->StartVehicles = city.startVehicles;
    spawner->Waypoints = city.waypoints;
    // The far spawns use the same network: every second node, those inside a spawn zone.
    spawner->Waypoints1 = city.waypoints;
    spawner->Waypoint1 = city.startNodeA;
    spawner->Waypoint2 = city.startNodeB;
    spawner->Vehicles = templates::TrafficPrefabs();
    spawner->Buildings = templates::TrafficSightMask();
    spawner->CarsLayer = templates::TrafficCarsMask();
    spawner->SpawnCubes = layers::Bit(layers::SpawnCube);
}

}  // namespace content
