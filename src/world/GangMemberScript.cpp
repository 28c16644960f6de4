/*
 * Turns lost health into a kill that is rewarded once and reported to the rifle mission a second
 * later. OnEnemyHit only lowers Totals and plays the reaction; Update notices Totals at or below
 * 0, sets Killed and starts KilledTimer. A member in the helicopter mission skips the pose and the
 * weapon drop and passes its death on to the helicopter above it in the hierarchy.
 */
#include "world/GangMemberScript.h"

#include "core/GUIControls.h"
#include "missions/RifleMissions.h"
#include "platform/animation/Animator.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "world/GangsterHelicopter.h"

using namespace platform;

void GangMemberScript::Start() {
    KilledTimer = 1;
    auto* a = GetComponent<Animator>();
    if (!a) return;
    if (Mission == 2) a->SetFloat("Forward", 1);
    if (Mission > 3) a->SetBool("Aiming", true);
}

void GangMemberScript::OnEnemyHit(float damage) {
    Totals -= damage;
    if (Mission == kHelicopterMission) return;
    if (auto* a = GetComponent<Animator>()) {
        // With 100 health, a hit of 40 leaves 60 and plays Shot from its beginning; a further 60
        // leaves 0 and sets the death pose instead.
        if (Totals <= 0) a->SetBool("Killed2", true);
        else a->Play("Shot", 0, 0);
    }
}

void GangMemberScript::DropWeapon() {
    // Any number other than 2 or 3 falls back to Gun1.
    SceneObject* w = WeaponInt == 2 ? Gun2.get() : WeaponInt == 3 ? Gun3.get() : Gun1.get();
    if (!w) return;
    if (!w->GetComponent<RigidBody>()) w->AddComponent<RigidBody>()->SetMass(3);
    if (auto* box = w->GetComponent<BoxCollider>()) box->SetEnabled(true);
    // Unparented with its world position kept, so the gun falls from the hand under its own body
    // and is removed after 3 s.
    w->transform().SetParent(nullptr, true);
    scene().Destroy(w, 3);
}

void GangMemberScript::Update() {
    const float dt = Time::deltaTime();
    if (!Killed) {
        if (Totals <= 0) {
            if (Mission != kHelicopterMission) {
                if (auto* a = GetComponent<Animator>()) a->SetBool("Killed2", true);
                DropWeapon();
                if (Transform* arrow = transform().Find("Arrow"))
                    if (auto* r = arrow->gameObject().GetComponent<MeshRenderer>()) r->SetEnabled(false);
            }
            // Set in the frame the death is noticed, so the reward below is not paid again.
            Killed = true;
            StartKilledTimer = true;
            if (GUIControls* gui = GUIControls::Find()) gui->OnEnemyKill(Random::Range(5, 50), Random::Range(5, 15));
            if (Mission == kHelicopterMission)
                if (auto* heli = GetComponentInParent<GangsterHelicopter>()) heli->Killed = true;
            return;
        }
        if (Mission == 2) transform().Translate(Vector3::forward() * (0.5f * dt), Space::Self);
        return;
    }
    if (StartKilledTimer) {
        KilledTimer -= dt;
        if (KilledTimer <= 0) {
            // Cleared before the report, so the mission counts this member once.
            StartKilledTimer = false;
            if (SceneObject* r = scene().Find("RifleMissions"))
                if (auto* missions = r->GetComponent<RifleMissions>()) missions->OnEnemyKilled();
        }
    }
}
