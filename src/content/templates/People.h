#pragma once

#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace content::templates {

// The people templates, registered as Prefabs under these names. Every person is a figure of
// boxes on the animated rig with the people's animator controller.
constexpr const char* kPolicePrefab = "Police";      // an officer: engages as soon as placed
constexpr const char* kEnemyPrefab = "Enemy";        // an armed enemy who engages
constexpr const char* kGangsterPrefab = "Gangster";  // a rifle-mission gangster with an M4
constexpr const char* kGangMemberPrefab = "GangMember";
constexpr const char* kGangsterHelicopterPrefab = "GangsterHelicopter";  // flown by a mission-8 gang member
constexpr const char* kTrafficCarPrefab = "TrafficCar";  // a car with its driver
constexpr const char* kPoliceCarPrefab = "PoliceCar";    // the police car with its officer
// Pedestrians in their clothing colours: "Pedestrian1" .. "Pedestrian6".
const std::vector<std::string>& PedestrianPrefabs();

constexpr float kPersonHeight = 1.8f;  // metres

// Registers every people template (once; later calls do nothing).
void RegisterPeople();

// A driver sitting in `car` (inactive until it climbs out), with the car's NPCScript (disabled).
platform::SceneObject& AddDriver(platform::Scene& scene, platform::SceneObject& car, bool police);

// A rider on a motorbike (its "TargetPos" seat, hands on "EnterR"/"EnterL"), frozen in the riding
// pose once placed, with the bike's NPCScript (a motorbike's: entry flags only). Its colliders are
// off until it is thrown or gets off; then it fights on foot.
platform::SceneObject& AddRider(platform::Scene& scene, platform::SceneObject& bike);

}  // namespace content::templates
