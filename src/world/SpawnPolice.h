#pragma once

#include "core/Statics.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/services/StateRegistry.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

// Statics: one line each (see core/Statics.h).
#define SPAWNPOLICE_STATICS(X)                                                           \
    X(int, SpawnInt, 1) /* 1 while the player is slow or on foot, 2 when driving fast */ \
    X(int, SpawnTimerMultiplier, 2) /* officer spawn interval factor */

// The police spawner on "SpawnPolice": runs the crime level's timers and places officers
// round the player out of sight while the level is above 0.
class SpawnPolice : public platform::Behaviour {
public:
    BAYSIDE_STATICS(SpawnPolice, SPAWNPOLICE_STATICS)

    // Officers at most and seconds without a kill before the level drops, per level 0 to 5.
    static constexpr int kMaxEnemies[6] = {0, 3, 4, 5, 7, 9};
    static constexpr float kKillTimerInt[6] = {50, 50, 55, 90, 140, 175};
    // The level that a number of kills since the level was last 0 earns.
    static int LevelForKills(int kills);

    platform::Ref<platform::Transform> Player, CameraTransform;
    platform::Ref<platform::SceneObject> GUI;
    platform::Ref<platform::Transform> WaypointsTransform;  // the spawn ring, follows the player
    std::vector<platform::Ref<platform::Transform>> Waypoints;
    std::string PoliceTemplate = "Police";
    platform::Vector3 SpawnPointV3;
    uint32_t Buildings = 0;
    uint32_t GroundLayers = 0;  // "Road" and "Terrain": where officers may stand
    float SpawnTimer = 5, SpawnTimerInt = 5;
    int MaxEnemies = 0;
    int TotalEnemies = 0;
    int TotalCars = 0;  // police cars the traffic has drawn
    int TotalEnemiesKilled = 0;
    int CrimeLevel = 0;
    float KillTimer = 50, KillTimerInt = 50;

    void Start() override;
    void Update() override;

    void SetCrimeLevel(int level);
    void OnEnemyKill();
    void DestroyEnemies();
    // One officer fewer on the count (not below 0).
    void LowerEnemyCount();

    // Placement A: a random spawn point out of the camera's view. Placement B: the first spawn
    // point ahead of the camera with ground under it. True when an officer was placed.
    bool PlaceOutOfSight();
    bool PlaceAhead();
    // The ground under a spawn point: the first hit of a ray from 15 m above, 40 m down, on
    // "Road" or "Terrain" above y = 3.
    bool GroundPoint(const platform::Vector3& at, platform::Vector3& ground) const;

private:
    bool PlaceAt(const platform::Vector3& at);
    platform::StateRegistry::Scoped stateReg_;  // the level's timers in the state dump
};
