#pragma once

#include <string>
#include <vector>

#include "core/Statics.h"

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

class SeekSteer;
class SpawnPolice;
class Waypoint;

// Statics: one line each (see core/Statics.h).
#define CARSPAWNSCRIPT_STATICS(X)                                                   \
    X(int, TotalCars, 0) /* live traffic vehicles */                                \
    X(int, TotalCarsInt, 0) /* spawn limit: 9, 7 or 5 */                            \
    X(float, SpawnTimerFloat, 0) /* seconds between spawns */                       \
    X(float, CameraDistance, 8) /* sight-test radius round the camera, 15 flying */ \
    X(bool, SpawnCar5, false) /* a story mission asks for the police car */        \
    X(bool, CanSpawnCars2, false)                                                   \
    X(bool, CanSpawnPoliceCar, false)

// Keeps traffic round the player: two cars at start, then one car at a time on a network node
// the player cannot see, while the traffic is within the density limit. Vehicles remove
// themselves when out of sight, each removal lowering TotalCars.
class CarSpawnScript : public platform::Behaviour {
public:
    BAYSIDE_STATICS(CarSpawnScript, CARSPAWNSCRIPT_STATICS)

    platform::Ref<platform::Transform> Player;
    std::vector<std::string> Vehicles;  // templates; 4 is the police car, 0 and 1 the start cars
    int CarsLength = 0;
    platform::Ref<platform::Transform> SpawnPoint;
    float SpawnTimer = 1;
    platform::Ref<platform::SceneObject> StartVehicles;  // parent of the possible start vehicles
    // Parent of all traffic nodes. Their links are stored, so the nodes (with their marker
    // cubes and trigger boxes) are switched off when the spawner starts.
    platform::Ref<platform::SceneObject> Waypoints;
    std::vector<platform::Ref<Waypoint>> NewWaypoints;    // far-spawn candidates
    std::vector<platform::Ref<Waypoint>> SpawnWaypoints;  // nodes off the raised roads
    int SpawnWaypointsCount = 0, Spawn2Count = 0;
    uint32_t Buildings = 0, SpawnCubes = 0, CarsLayer = 0;
    uint32_t NoSpawnGround = 0;  // the terrain layers where no traffic spawns
    platform::Ref<platform::SceneObject> Waypoint1, Waypoint2;  // nodes of the two start cars
    platform::Ref<platform::Transform> CameraTransform;
    platform::Ref<platform::SceneObject> Mission5Car;
    float RaycastTimer = 0;
    bool CanSpawn = true;
    platform::Ref<platform::SceneObject> Waypoints1;  // node set for far spawns
    std::vector<platform::Ref<Waypoint>> Waypoints01;
    bool SpawnV2 = false;
    float HitSetSpawnTimer = 1;
    std::vector<platform::Ref<Waypoint>> Spawn2;
    std::vector<platform::Ref<SeekSteer>> Spawned;
    platform::Vector3 PlayerPos, CameraPos, CameraTransformPos, ToPosCamera;
    int DistanceMultiplier = 1, DistInt = 45;
    platform::Ref<SpawnPolice> PoliceScript;

    void Start() override;
    void Update() override;

    // Activates child `index` of StartVehicles, or child 0 when there is no such child.
    void SpawnStartVehicle(int index);
    void UpdateSpawnedCars();
    void SpawnRandomCar();
    void SpawnCarV2();
    Waypoint* SpawnTransform02();
    Waypoint* GetSpawnTransform1();
    Waypoint* GetSpawnV2();
    bool GetVisibility(const Waypoint& node, float d);
    bool IsVisible01(const Waypoint& node, float d);
    bool IsVisible(const platform::Vector3& p) const;
    bool CanSpawn1(const platform::Vector3& p) const;
    bool CanSpawn2(const Waypoint& node) const;
    bool IsVisibleV2(const Waypoint& node) const;
    bool CanSpawnV2(const platform::Vector3& p) const;
    bool HitSetSpawnCube() const;
    void GetTerrainHit();
    const std::string* RandomCar();
    // Snapshot of the player's and the camera's positions before a spawn.
    void TakeSnapshot();

    // A copy of `prefab` on `node`, under the spawner, with its driver given the node.
    SeekSteer* Place(const std::string& prefab, Waypoint& node, const char* name = nullptr);
    // The spawnable lane node nearest to `p` (none off the raised roads: null).
    Waypoint* NearestLaneNode(const platform::Vector3& p) const;

private:
    bool CarNear(const platform::Vector3& p) const;
};
