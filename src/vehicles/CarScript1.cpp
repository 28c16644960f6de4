/*
 * Update turns held keys into a motor torque and a steering value, and FixedUpdate applies both,
 * so keys are read once a frame and forces are applied once a physics step. Start has to find the
 * body first: without one the wheels still get their torque, but nothing turns the car or presses
 * it down.
 */
#include "vehicles/CarScript1.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

using platform::Input;
using platform::Mathf;
using platform::Vector3;

void CarScript1::Start() {
    body_ = gameObject().GetComponent<platform::RigidBody>();
    // The marker's position is in world space while the body takes its centre of mass in its own,
    // hence the conversion.
    if (body_ && COM) body_->SetCenterOfMass(transform().InverseTransformPoint(COM->position()));
}

void CarScript1::Update() {
    const float dt = platform::Time::deltaTime();
    if (Input::GetKey("w"))
        Velocity = std::min(kMaxVelocity, Velocity + kVelocityRate * dt);
    else
        Velocity = std::max(0.0f, Velocity - kVelocityRate * dt);
    const bool a = Input::GetKey("a"), d = Input::GetKey("d");
    if (a) Steer -= kSteerRate * dt;
    if (d) Steer += kSteerRate * dt;
    // At 50 frames a second or fewer the factor reaches 1, so the steering drops to 0 in a single
    // frame.
    if (!a && !d) Steer = Mathf::Lerp(Steer, 0, 50 * dt);
    Steer = Mathf::Clamp(Steer, -kMaxSteer, kMaxSteer);
    const bool drift = Input::GetKey("space");
    for (int i : {RearLeft, RearRight})
        if (auto& w = Wheels[static_cast<size_t>(i)]) {
            w->SetBrakeTorque(drift ? DriftTorque : 0);
            platform::WheelFrictionCurve f = w->forwardFriction();
            f.stiffness = drift ? 0.0f : 1.0f;
            w->SetForwardFriction(f);
        }
    if (Input::GetKeyDown("r")) {
        const Vector3 e = transform().eulerAngles();
        transform().SetEulerAngles({e.x, e.y, 0});
    }
}

void CarScript1::FixedUpdate() {
    for (auto& w : Wheels) {
        if (!w) continue;
        w->SetMotorTorque(Velocity);
        if (body_ && !w->isGrounded()) body_->AddForceAtPosition(-transform().up() * AirForce, w->transform().position());
    }
    if (!body_) return;
    body_->AddRelativeTorque(Vector3::up() * (Steer * 10));
    body_->AddForce(Vector3::down() * 2);
}
