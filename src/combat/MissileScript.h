#pragma once

#include <string>

#include "core/Statics.h"

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform
class CarScript;

// Statics: one line each (see core/Statics.h).
#define MISSILESCRIPT_STATICS(X) \
    X(int, Explosions, 0) /* missile blasts since the process started; read by tests and the state */

// On a missile: it blows up at its first contact, killing everyone near the blast, and takes
// 300 from a car whose trigger it passes through or whose body it strikes.
class MissileScript : public platform::Behaviour {
public:
    BAYSIDE_STATICS(MissileScript, MISSILESCRIPT_STATICS)

    platform::Ref<platform::SceneObject> Missile;  // its own object
    std::string ExplosionTemplate = "Bomb";         // the blast placed at the contact
    bool Exploded = false;
    platform::Vector3 ExplodedAt;

    static constexpr float BlastRadius = 9;     // metres; the blast tests no line of sight
    static constexpr float CarDamage = 300;

    void Start() override;
    void OnCollisionEnter(const platform::Collision& c) override;
    void OnTriggerEnter(platform::Collider& other) override;
    // Everyone within the blast radius of `p` is hit.
    void OnNPCHit(const platform::Vector3& p);

private:
    // The 300 for a car known by the collider's object name; once per car and missile.
    void HitCar(platform::Collider& c);
    const CarScript* damaged_ = nullptr;
};
