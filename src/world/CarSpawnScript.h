#pragma once

#include "core/Statics.h"

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
}

// Statics: one line each (see core/Statics.h).
#define CARSPAWNSCRIPT_STATICS(X)                             \
    X(int, TotalCars, 0) /* live traffic vehicles */          \
    X(int, TotalCarsInt, 0) /* spawn limit: 9, 7 or 5 */      \
    X(float, SpawnTimerFloat, 0) /* seconds between spawns */ \
    X(float, CameraDistance, 8) /* sight-test radius round the camera, 15 flying */ \
    X(bool, CanSpawnCars2, false)                             \
    X(bool, CanSpawnPoliceCar, false)

// Keeps traffic around the player. The statics are the shared traffic state and the start
// vehicle is complete; the spawning itself is minimal for now: the traffic feature fills it in later.
class CarSpawnScript : public platform::Behaviour {
public:
    BAYSIDE_STATICS(CarSpawnScript, CARSPAWNSCRIPT_STATICS)

    platform::Ref<platform::SceneObject> StartVehicles;  // parent of the possible start vehicles
    // Parent of all traffic nodes. Their links are stored, so the nodes (with their marker
    // cubes and trigger boxes) are switched off when the spawner starts.
    platform::Ref<platform::SceneObject> Waypoints;

    void Start() override;

    // Activates child `index` of StartVehicles, or child 0 when there is no such child.
    void SpawnStartVehicle(int index);
};
