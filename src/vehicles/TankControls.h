#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Transform;
}

// Keyboard test controller (not reachable with touch): the arrow keys turn a barrel about its
// mount, within its elevation limits.
class TankControls : public platform::Behaviour {
public:
    platform::Ref<platform::Transform> RotationPoint;  // the mount the barrel turns about
    float RotationSpeed = 5;  // degrees per frame

    void Update() override;
};
