/*
 * Keeps the health of an armed person and runs the way from a hit to the removal of the body.
 * Damage enters through OnNPCShot, and OnNPCHit passes through it too; when health runs out, Kill
 * pays the reward, informs the police spawner or the rifle mission and starts the body timer that
 * Update counts down. While the person lives, Update ends flinches, starts the armed half on
 * request and removes people left far behind or out of view. An officer can leave by death, by
 * distance or by being called off, and countedOut_ makes these paths share one decrement.
 */
#include "world/CharacterScript.h"

#include <cmath>

#include "combat/CharacterWeapon.h"
#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "missions/CompleteMissions.h"
#include "missions/RifleMissions.h"
#include "platform/animation/Animator.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "world/PeopleView.h"
#include "world/SpawnPolice.h"

using namespace platform;

void CharacterScript::Start() {
    HitTimer = 0.1f;
    DestroyTimer = 4;
    EnemyKilledTimer = EnemyKilledTimer1 = static_cast<float>(Random::Range(5, 15));
    NPCDestroyTimer = 2;
    if (!CameraTransform) CameraTransform = people::GameCamera(scene());
    if (!Player)
        if (SceneObject* p = scene().Find("Player")) Player = &p->transform();
    if (!SpawnPoliceTransform)
        if (SceneObject* s = scene().Find("SpawnPolice")) SpawnPoliceTransform = &s->transform();
    if (!GUI) GUI = GUIControls::Find();
    if (!Rifle)
        if (SceneObject* r = scene().Find("RifleMissions")) Rifle = r->GetComponent<RifleMissions>();
    // Leaves the police count before it is destroyed, so that the spawner does not go on counting
    // an officer who is gone.
    if (DestroyPolice && enabled()) {
        RemoveFromPolice();
        scene().Destroy(&gameObject());
    }
}

Collider* CharacterScript::OwnCollider() const { return GetComponent<Collider>(); }

// The flag is set before the spawner is looked up, so a second call does nothing even when no
// spawner was found.
void CharacterScript::RemoveFromPolice() {
    if (countedOut_) return;
    countedOut_ = true;
    if (SpawnPoliceTransform)
        if (auto* sp = SpawnPoliceTransform->gameObject().GetComponent<SpawnPolice>()) sp->LowerEnemyCount();
}

void CharacterScript::OnNPCShot(float damage) {
    if (EnemyKilled) return;
    CharacterTotals -= damage;
    Animator* animator = GetComponent<Animator>();
    // Flinches only when standing or nearly so; someone moving forward loses health without
    // breaking stride. A new hit restarts the 0.1 s.
    if (animator && animator->GetFloat("GoForward") < 0.1f) {
        animator->SetBool("Hit", true);
        StartHitTimer = true;
        HitTimer = 0.1f;
    }
    if (Gangster && Rifle) Rifle->OnGangsterHit();
    if (CharacterTotals <= 0) Kill();
}

// Reached once, because OnNPCShot returns early as soon as EnemyKilled is set.
void CharacterScript::Kill() {
    Animator* animator = GetComponent<Animator>();
    if (animator) {
        animator->SetBool(Random::Range(0, 2) == 0 ? "Killed" : "Killed2", true);
        animator->SetBool("Hit", false);
    }
    EnemyKilled = true;
    if (auto* weapon = GetComponent<CharacterWeapon>()) {
        weapon->Killed = true;
        weapon->DropWeapon();
    }
    SetEnemyColliders();
    if (GUI) GUI->OnEnemyKill(Random::Range(5, 50), Random::Range(5, 15));
    if (CountsForPolice() && SpawnPoliceTransform)
        if (auto* sp = SpawnPoliceTransform->gameObject().GetComponent<SpawnPolice>()) {
            // The officer comes off the count first, then the spawner is told of the kill.
            RemoveFromPolice();
            sp->OnEnemyKill();
        }
    ResetLock();
    StartKilledTimer = true;
    killedAge_ = 0;
    // Takes the body out of lookups that go by its former layer or tag.
    gameObject().SetLayer(0);
    gameObject().SetTag("Untagged");
    if (Gangster) {
        if (Rifle) Rifle->OnEnemyKilled();
        // Leaves its parent but keeps its world position, so the body stays where it fell whatever
        // happens to the parent.
        transform().SetParent(nullptr, true);
    }
    if (Transform* arrow = transform().Find("Arrow"))
        if (auto* r = arrow->gameObject().GetComponent<MeshRenderer>()) r->SetEnabled(false);
    // About half of the kills raise the crime level, and only from 0 and outside missions.
    if (Random::Range(0, 2) == 0 && !CompleteMissions::MissionsCompleting && !RifleMissions::CompletingRifleMissions &&
        GUIControls::CrimeLevel == 0 && GUI)
        GUI->SetCrimeLevel(1, true);
}

// Takes 100 health, which is the full default, so a person with CharacterTotals at 100 ends at 0
// and dies. The push comes after the damage, when Kill has already swapped the colliders;
// continuous detection keeps the fast body from passing through thin geometry.
void CharacterScript::OnNPCHit() {
    if (EnemyKilled) return;
    OnNPCShot(100);
    if (auto* body = GetComponent<RigidBody>()) {
        body->AddExplosionForce(static_cast<float>(Random::Range(1500, 2400)), transform().position(), 10);
        body->AddForce(Vector3(Random::Range(-1.0f, 1.0f), 0, Random::Range(-1.0f, 1.0f)) * 1000.0f);
        body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    }
}

void CharacterScript::ResetLock() {
    if (SceneObject* p = scene().Find("Player"))
        if (auto* gun = p->GetComponent<GunIK>()) gun->ResetLock();
}

// Swaps the upright collider for the one on the child named Collider, which fits the lying body.
void CharacterScript::SetEnemyColliders() {
    if (Collider* own = OwnCollider()) own->SetEnabled(false);
    if (Transform* c = transform().Find("Collider"))
        if (auto* lying = c->gameObject().GetComponent<Collider>()) lying->SetEnabled(true);
}

void CharacterScript::Update() {
    const float dt = Time::deltaTime();
    if (EnemyKilled) {
        if (!StartKilledTimer) return;
        EnemyKilledTimer -= dt;
        killedAge_ += dt;
        if (EnemyKilledTimer <= 0) {
            // A gangster is only switched off and stays in the scene; the others are destroyed.
            if (Gangster) {
                if (Animator* a = GetComponent<Animator>()) a->SetBool("Killed", true);
                gameObject().SetActive(false);
            } else {
                scene().Destroy(&gameObject());
            }
            StartKilledTimer = false;
        } else if (!Gangster && EnemyKilledTimer > 4 && killedAge_ >= 0.5f) {
            if (Collider* own = OwnCollider()) own->SetEnabled(false);
        }
        return;
    }
    // One-shot request: the aiming pose, the weapon and gravity are switched on in the first
    // living frame after SetAim is set, then the flag is cleared.
    if (SetAim) {
        if (Animator* a = GetComponent<Animator>()) {
            a->SetBool("Aiming", true);
            a->applyRootMotion = false;
        }
        if (auto* weapon = GetComponent<CharacterWeapon>()) weapon->SetEnabled(true);
        if (auto* body = GetComponent<RigidBody>()) body->SetUseGravity(true);
        SetAim = false;
    }
    if (StartHitTimer) {
        HitTimer -= dt;
        if (HitTimer <= 0) {
            if (Animator* a = GetComponent<Animator>()) a->SetBool("Hit", false);
            StartHitTimer = false;
            HitTimer = 0.1f;
        }
    }
    DestroyTimer -= dt;
    if (DestroyTimer <= 0) {
        DestroyTimer = 4;
        // Checked every 4 s: an officer more than 24 m from the player is dropped and leaves the
        // count. The return keeps the driver check below from running on an object already being
        // destroyed.
        if (Player && CountsForPolice() && Vector3::Distance(Player->position(), transform().position()) > 24) {
            RemoveFromPolice();
            scene().Destroy(&gameObject());
            return;
        }
    }
    // Drivers who are not officers are tested after 2 s, then every second. They must be at least
    // 7 m away and out of view, so nobody vanishes next to the player or on screen.
    if (NPC && !Police) {
        NPCDestroyTimer -= dt;
        if (NPCDestroyTimer <= 0) {
            NPCDestroyTimer = 1;
            if (Player && CameraTransform && Vector3::Distance(Player->position(), transform().position()) >= 7 &&
                people::OutOfView(*CameraTransform, transform().position(), 0.3f))
                scene().Destroy(&gameObject());
        }
    }
}
