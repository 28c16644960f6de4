#pragma once

#include "core/Statics.h"

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Camera;
class Transform;
}  // namespace platform
class VehicleController;

// Statics: one line each (see core/Statics.h).
#define VEHICLECAMERA_STATICS(X) \
    X(bool, MotorPlayer, false)

// The follow camera in cars and on motorbikes: `distance` behind the target's rear end (so a
// long car does not fill the picture), `height` above it, turning and rising with damping, the view angle widening with speed.
class VehicleCamera : public platform::Behaviour {
public:
    // The target is a motorbike (it has a MotorScript): set on start, on enable and whenever
    // the camera first sees a new target.
    BAYSIDE_STATICS(VehicleCamera, VEHICLECAMERA_STATICS)

    platform::Ref<platform::Transform> playerCar;  // the target
    float distance = 4;       // behind the target's rear end (metres)
    float height = 1.6f;      // camera above the aim point (metres)
    float heightOffset = 0.3f;  // aim point above the target's centre (metres)
    float targetCenter = 0.7f;  // the target's centre above its origin (metres)
    float heightDamping = 2.0f, rotationDamping = 3.0f;  // per second
    float minimumAngle = 58, maximumAngle = 74;  // view angle (degrees) at rest and at speed value 100
    // Motorbike mode: the view angle follows the bike's Velocity, and OnChangeCam sets the
    // bike's distance presets.
    bool MotorCamera = false;

    // Camera preset `mode`: above 2 counts as 0; only in motorbike mode.
    void OnChangeCam(int mode);

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;
    // Puts the camera at its resting place behind the target at once.
    void Snap();

private:
    void LookUpTarget();
    float SpeedValue();
    float RearReach() const;

    platform::Ref<platform::Transform> seen_;
    platform::Ref<platform::Camera> camera_;
    // The target's controller, looked up once per target rather than every frame.
    platform::Ref<VehicleController> controller_;
    float yaw_ = 0, camHeight_ = 0;
    float rearReach_ = 0;  // how far the target's body reaches behind its origin
    bool placed_ = false;
};
