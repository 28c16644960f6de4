#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Transform;
}

// Spins the wheel meshes of a vehicle that moves without wheel physics (traffic cars and
// bikes): RotationSpeed degrees per frame at the 90 fps target, so it follows the frame time
// and stands still while the game is frozen.
class RotateWheels : public platform::Behaviour {
public:
    static constexpr float kTargetFps = 90;

    platform::Ref<platform::Transform> Wheel1, Wheel2, Wheel3, Wheel4;
    int RotationSpeed = 5;  // degrees per frame at 90 fps
    bool InvertRotation = false;
    bool Motor = false;   // a bike: only Wheel1 and Wheel2
    bool Motor2 = false;  // a bike whose wheels turn about z

    void Start() override;
    void LateUpdate() override;
};
