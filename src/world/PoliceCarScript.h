#pragma once

#include <cstdint>

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class RigidBody;
class Transform;
}  // namespace platform

class NPCScript;
class SpawnPolice;

// Drives a police car at the player, steering round obstacles; stops beside the player and
// lets its officer out, and is removed when far away and out of sight.
class PoliceCarScript : public platform::Behaviour {
public:
    platform::Ref<platform::RigidBody> rigid;
    float RaycastTimer = 0.5f;
    float Distances[3] = {100, 100, 100};  // clear distance ahead, ahead-left, ahead-right
    platform::Ref<platform::Transform> CameraTransform;
    uint32_t RoadsLayer = 0;  // what the probes treat as obstacles
    platform::Vector3 dir[3] = {{0, 0, 1}, {-1.5f, 0, 1}, {1.5f, 0, 1}};
    platform::Ref<NPCScript> NPCScriptRef;
    platform::Ref<SpawnPolice> PoliceScript;
    float Atan = 0;          // bearing of the player, degrees, positive to the right
    int AtanMultiplier = 0;  // -1 away, 0 straight, 1 toward
    int TotalRaycasts = 0;
    float DistTimer = 1;
    float DistToPlayer = 0;
    bool DidStop = false, SetDistVelocity = false;
    float Velocity = 7;  // m/s
    bool ResetSteer = false;
    float ResetSteerTimer = 0.7f, DotTimer = 5;
    bool CrimeLevelSet = false;

    void Start() override;
    void Update() override;

    void Probe();
    void StopTest();

private:
    void Stop();
    void RemoveCar();
};
