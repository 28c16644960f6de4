/*
 * The first collision fixes the blast point, charges the struck car, spawns a short-lived blast
 * and then flags the people and walkers around that point. Trigger contacts take a separate path
 * that can charge a car or flag a walker without exploding. Both paths charge cars through HitCar,
 * which remembers the car in damaged_ so that the two do not charge it twice in a row.
 */
#include "combat/MissileScript.h"

#include <cstdio>
#include <set>
#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Log.h"
#include "vehicles/CarScript.h"
#include "world/CharacterAnimation.h"
#include "world/CharacterScript.h"

void MissileScript::Start() {
    if (!Missile) Missile = &gameObject();
}

void MissileScript::OnCollisionEnter(const platform::Collision& c) {
    if (Exploded) return;
    // Set before anything else, because the object outlives its first contact by a delay of 1 and
    // later contacts must not start a second blast.
    Exploded = true;
    // A collision without contact points falls back to the missile's own position.
    const platform::Vector3 p = c.contactCount() > 0 ? c.GetContact(0).point : transform().position();
    ExplodedAt = p;
    ++Explosions;
    char where[96];
    std::snprintf(where, sizeof where, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    platform::Log::Message(std::string("Missile exploded at ") + where);
    // A car struck square on pays as one whose sensing volume was passed.
    if (c.collider) HitCar(*c.collider);
    if (platform::SceneObject* blast = platform::Instantiate(ExplosionTemplate, p, platform::Quaternion::identity(),
                                                             nullptr, &scene())) {
        blast->SetActive(true);
        scene().Destroy(blast, 3);
    }
    scene().Destroy(Missile ? Missile.get() : &gameObject(), 1);
    OnNPCHit(p);
}

void MissileScript::OnNPCHit(const platform::Vector3& p) {
    std::set<const void*> done;
    for (platform::Collider* c : platform::Physics::OverlapSphere(p, BlastRadius, platform::Physics::AllLayers)) {
        platform::SceneObject& o = c->gameObject();
        // A person with several colliders in the sphere turns up several times; the set lets only
        // the first count.
        if (auto* person = o.GetComponent<CharacterScript>())
            if (done.insert(person).second) person->OnNPCHit();
        if (auto* walker = o.GetComponent<CharacterAnimation>()) walker->PedestrianHit = true;
    }
}

void MissileScript::HitCar(platform::Collider& other) {
    const std::string& name = other.gameObject().name();
    if (name != "Car" && name != "Car(Clone)" && name != "CarCollider") return;
    auto* car = other.gameObject().GetComponentInParent<CarScript>();
    // Passing a car's trigger and then striking its body costs it 300 once: a total of 1000 ends
    // at 700, not 400.
    if (!car || car == damaged_) return;
    damaged_ = car;
    if (car->CarTotals > 0) car->CarTotals -= CarDamage;
}

void MissileScript::OnTriggerEnter(platform::Collider& other) {
    const std::string& name = other.gameObject().name();
    if (name == "Car" || name == "Car(Clone)" || name == "CarCollider") {
        HitCar(other);
    } else if (name == "Audience") {
        if (auto* walker = other.gameObject().GetComponent<CharacterAnimation>()) walker->PedestrianHit = true;
    }
}
