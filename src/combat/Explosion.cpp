/*
 * Throws the parent body once, after a short delay, with a strength drawn in Start. On a car the
 * delay starts counting only when CarTotals reaches 0. Separately, gravity is kept switched on for
 * the first 10 seconds.
 */
#include "combat/Explosion.h"

#include "platform/math/Random.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "vehicles/CarScript.h"

void Explosion::Start() {
    rb = GetComponentInParent<platform::RigidBody>();
    StartTimer = true;
    Timer = 10;
    DidAddForce = false;
    ForceTimer = 0.1f;
    Force = 1000;
    Multiplier = static_cast<float>(platform::Random::Range(300, 1000));
    // Lighter bodies get about 40,000 to 80,000 as the product of Force and Multiplier, heavy ones
    // 300,000 to 1,000,000.
    if (rb && rb->mass() < HeavyMass) {
        Force = 200;
        Multiplier = static_cast<float>(platform::Random::Range(200, 401));
    }
}

void Explosion::Update() {
    const float dt = platform::Time::deltaTime();
    if (!DidAddForce) {
        const CarScript* car = GetComponentInParent<CarScript>();
        if (!car || car->CarTotals <= 0) {
            ForceTimer -= dt;
            if (ForceTimer <= 0) {
                if (rb) {
                    rb->AddExplosionForce(Force * Multiplier, transform().position(), 1, 1);
                    // Only bodies without a CarScript are also set spinning.
                    if (!car) rb->AddTorque(transform().forward() * Torque);
                }
                DidAddForce = true;
            }
        }
    }
    if (StartTimer) {
        Timer -= dt;
        if (Timer > 0 && rb && !rb->useGravity()) rb->SetUseGravity(true);
    }
}
