#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
}

// Keeps traffic around the player. The statics are the shared traffic state and the start
// vehicle is complete; the spawning itself is minimal for now: the traffic feature fills it in later.
class CarSpawnScript : public platform::Behaviour {
public:
    static inline int TotalCars = 0;          // live traffic vehicles
    static inline int TotalCarsInt = 0;       // spawn limit: 9, 7 or 5
    static inline float SpawnTimerFloat = 0;  // seconds between spawns
    static inline bool CanSpawnCars2 = false;
    static inline bool CanSpawnPoliceCar = false;

    platform::Ref<platform::SceneObject> StartVehicles;  // parent of the possible start vehicles
    // Parent of all traffic nodes. Their links are stored, so the nodes (with their marker
    // cubes and trigger boxes) are switched off when the spawner starts.
    platform::Ref<platform::SceneObject> Waypoints;

    void Start() override;

    // Activates child `index` of StartVehicles, or child 0 when there is no such child.
    void SpawnStartVehicle(int index);
};
