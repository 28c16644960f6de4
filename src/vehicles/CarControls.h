#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class AudioSource;
class RigidBody;
class Transform;
class WheelCollider;
}  // namespace platform

// Keyboard test controller (not reachable with touch): the axes "Vertical" and "Horizontal"
// drive and steer the front wheels directly.
class CarControls : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::WheelCollider>> FrontWheels;
    platform::Ref<platform::Transform> CenterOfMass;  // the body's centre of mass follows it
    platform::Ref<platform::AudioSource> EngineAudio;
    float ForwardTorque = 1;  // N*m per unit of the axis
    float TurnSpeed = 1;      // degrees of steer per unit of the axis

    void Start() override;
    void FixedUpdate() override;

private:
    platform::Ref<platform::RigidBody> body_;
};
