#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

// On a vehicle with a driver: opens the door and lets the driver climb out, then hands the car
// over to the player (CanEnter). Enabled by the car entry (a hold-up) or a stopping police car.
class NPCScript : public platform::Behaviour {
public:
    static constexpr float kDoorSpeed = 240;     // degrees per second
    static constexpr float kDoorOpen = 65;       // degrees
    static constexpr float kDoorOpenSeconds = 1;  // the door stays open this long

    bool Exit = false;
    platform::Ref<platform::SceneObject> NPC;   // the driver
    platform::Ref<platform::Transform> Door;    // "CarDoor"
    bool CanEnter = false;                      // the driver is out, the player may get in
    platform::Vector3 NPCV3{-0.38f, 0.35f, -0.05f};  // the driver's seat, car-local
    float RotationY = 0;                       // the driver's yaw on the seat, degrees
    float PosMultiplier = 0.6f;                // sideways drift while climbing out, m/s
    bool PoliceNPC = false;
    bool SetDoorRotation = false, ResetDoorRotation = false, StartResetTimer = false, SetIK = false, ResetIK = false;
    float Rotation = 0;  // door angle, degrees
    float ResetDoorTimer = 1;
    bool Motor = false;          // on a motorbike: only the entry flags are used
    bool CanEnterMotor = false;

    void Start() override;
    void Update() override;

private:
    void Finish();
    bool colliderOn_ = false;
};
