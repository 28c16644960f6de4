#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class RigidBody;
}

// On an explosion object: throws the body it belongs to into the air, once. The blast a car
// gets when it blows up waits until the car's health is gone.
class Explosion : public platform::Behaviour {
public:
    bool StartTimer = false;
    float Timer = 0;  // seconds the body keeps its gravity on
    platform::Ref<platform::RigidBody> rb;
    float ForceTimer = 0.1f;
    bool DidAddForce = false;
    float Force = 1000, Multiplier = 300;

    static constexpr float HeavyMass = 500;  // kg: lighter bodies get the gentler push
    static constexpr float Torque = 300;

    void Start() override;
    void Update() override;
};
