#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class RigidBody;
class WheelCollider;
}  // namespace platform
class VehicleController;
class MotorScript;
class SkidmarkManager;

// Lays skid marks under its wheel while the wheel slides sideways: one strip per slide, ended
// as soon as the slip falls back or the vehicle is nearly still.
class WheelSkidmarks : public platform::Behaviour {
public:
    platform::Ref<VehicleController> vehicle;  // the car's controller (empty on bikes)
    platform::Ref<MotorScript> vehicle1;       // the bike, when there is no controller
    platform::Ref<platform::RigidBody> vehicleRigid;
    float startSlipValue = 0.3f;  // sideways slip above which marks are laid
    platform::Ref<SkidmarkManager> skidmarks;
    int lastSkidmark = -1;  // last mark of the current strip; -1: no strip
    platform::Ref<platform::WheelCollider> wheel_col;
    float wheelSlipAmountSideways = 0;
    bool Motor = false;
    float WheelWidth = 0;  // mark width for this vehicle; 0 means 0.15
    float SkidValue = 0.5f;  // bike threshold that replaces startSlipValue

    void Start() override;
    void LateUpdate() override;
};
