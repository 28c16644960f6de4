#pragma once

#include <string>

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
}

// On a missile: it blows up at its first contact, killing everyone near the blast, and takes
// 300 from a car whose trigger it passes through.
class MissileScript : public platform::Behaviour {
public:
    platform::Ref<platform::SceneObject> Missile;  // its own object
    std::string ExplosionTemplate = "Bomb";         // the blast placed at the contact
    bool Exploded = false;

    static constexpr float BlastRadius = 9;     // metres; the blast tests no line of sight
    static constexpr float CarDamage = 300;

    void Start() override;
    void OnCollisionEnter(const platform::Collision& c) override;
    void OnTriggerEnter(platform::Collider& other) override;
    // Everyone within the blast radius of `p` is hit.
    void OnNPCHit(const platform::Vector3& p);
};
