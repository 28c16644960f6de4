#pragma once

#include <array>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class RigidBody;
class Transform;
class WheelCollider;
}  // namespace platform

// Keyboard test controller (not reachable with touch): W drives all four wheels, A and D turn
// the body, Space drifts on the rear brakes, R rights the car.
class CarScript1 : public platform::Behaviour {
public:
    enum { FrontLeft, FrontRight, RearLeft, RearRight };
    std::array<platform::Ref<platform::WheelCollider>, 4> Wheels;
    platform::Ref<platform::Transform> COM;  // centre of mass, taken at start
    float DriftTorque = 3000;   // N*m on the rear brakes while drifting
    float AirForce = 3000;      // N pressing a wheel that is off the ground back down

    // State.
    float Velocity = 0;  // motor torque of every wheel, 0 to 5000
    float Steer = 0;     // -40 to 40

    static constexpr float kMaxVelocity = 5000, kVelocityRate = 5000;  // per second
    static constexpr float kSteerRate = 30, kMaxSteer = 40;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    platform::Ref<platform::RigidBody> body_;
};
