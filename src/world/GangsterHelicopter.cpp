/*
 * Spins up the rotors and uses their speed to scale the forces that lift and push the body.
 * GangMemberScript sets Killed when the pilot dies; after that no force is added, the rotors slow
 * to a stop and gravity does the rest.
 */
#include "world/GangsterHelicopter.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {
constexpr float kRotorAccel = 150, kRotorMax = 1000;  // degrees per second (per second)
}

void GangsterHelicopter::Start() {
    if (!rigid) rigid = GetComponent<RigidBody>();
    TargetPos = transform().position().y + PosY;
    if (Gangster) {
        Gangster->transform().SetLocalPosition(GangsterPos);
        Gangster->transform().SetLocalEulerAngles({0, 180, 0});
        if (auto* a = Gangster->GetComponent<Animator>()) a->Play("FlyHelicopter");
    }
}

void GangsterHelicopter::Update() {
    const float dt = Time::deltaTime();
    if (Gangster) {
        // Seated again every frame, so animation or physics cannot shift the pilot out of the
        // seat.
        Gangster->transform().SetLocalPosition(GangsterPos);
        if (auto* a = Gangster->GetComponent<Animator>(); a && !Killed) a->Play("FlyHelicopter");
    }
    // Gains 150 a second up to 1000, so full speed takes about 6.7 s and the threshold of 100
    // below is passed after about 0.7 s. When killed it loses speed at the same rate, down to 0.
    RotorVelocity = Killed ? std::max(0.0f, RotorVelocity - kRotorAccel * dt) : std::min(kRotorMax, RotorVelocity + kRotorAccel * dt);
    RotorRotation += RotorVelocity * dt;
    if (Rotor) Rotor->SetLocalEulerAngles({0, RotorRotation, 0});
    if (Rotor1) Rotor1->SetLocalEulerAngles({0, 0, RotorRotation});
    if (Killed) return;
    if (RotorRotation >= 360) RotorRotation = 0;
    if (RotorVelocity <= 100 || !rigid) return;
    const float y = transform().position().y;
    if (y < TargetPos) {
        // Lift fades near the hover height: 5 m or more below gives full force, 2.5 m gives half,
        // and at the height there is none.
        const float t = Mathf::Clamp01((TargetPos - y) / 5);
        rigid->AddForce(Vector3::up() * (dt * RotorVelocity * ForceY * 2 * t));
    }
    // Drifts along the world z axis, whatever the heading, once it is less than 4 m below the
    // hover height.
    if (y > TargetPos - 4) rigid->AddForce(Vector3::forward() * (dt * RotorVelocity * ForceZ));
}
