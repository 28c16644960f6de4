/*
 * Handles a bullet's impact: takes health from a car, leaves a short-lived sound and removes the
 * bullet. The name of the object hit decides the damage and its layer decides the sound, so the
 * two are independent.
 */
#include "combat/Bullet.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "vehicles/CarScript.h"

void Bullet::OnCollisionEnter(const platform::Collision& c) {
    platform::SceneObject* other = c.collider ? &c.collider->gameObject() : c.gameObject;
    if (!other) return;
    const std::string& name = other->name();
    if (name == "Car" || name == "Car(Clone)" || name == "CarCollider" || name == "Cars") {
        // Health is not clamped: 5 left minus the default 10 gives -5, and further hits then
        // change nothing.
        if (auto* car = other->GetComponentInParent<CarScript>())
            if (car->CarTotals > 0) car->CarTotals -= static_cast<float>(GunDamge);
    }
    if (other->layer() != platform::LayerMask::NameToLayer("AIVehicle")) {
        // The sound gets its own object because the bullet is destroyed below; it lasts 3 seconds.
        platform::SceneObject& sound = scene().CreateObject("BulletSound");
        sound.transform().SetPosition(transform().position());
        auto* a = sound.AddComponent<platform::AudioSource>();
        a->SetMinDistance(5);
        a->SetVolume(1);
        a->SetClip(BulletSound);
        a->SetLoop(false);
        a->Play();
        BulletAudio = a;
        scene().Destroy(&sound, 3);
    }
    if (gameObject().name() != "RealBullet") scene().Destroy(&gameObject());
}
