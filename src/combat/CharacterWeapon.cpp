/*
 * Drives an armed enemy from aiming to damage. Start fills in missing references and picks weapon,
 * distance and sounds. While the character is aiming and alive, Update turns it, walks it, lets
 * FireWeapon shoot or reload, and then side-steps obstacles. PlayerPos, set early in Update, is
 * shared by the distance checks, the shots and the IK pass, so it must be fresh before they run.
 * Hits end in the player's health on the GUI object or in CarTotals of the car.
 */
#include "combat/CharacterWeapon.h"

#include <cmath>

#include "core/GUIControls.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "vehicles/CarScript.h"
#include "vehicles/VehicleCamera.h"

using namespace platform;

namespace {
constexpr int kPlayerLayer = 12;   // the player character
constexpr int kDrivenLayer = 15;   // the vehicle the player drives
constexpr float kWalkSpeed = 3;    // m/s at "GoForward" 1
constexpr float kSideStep = 1;     // m/s
constexpr float kReloadSeconds = 1.7f;

SceneObject* HitObject(const RaycastHit& h) { return h.gameObject(); }
}  // namespace

void CharacterWeapon::Start() {
    animator_ = GetComponent<Animator>();
    // This and the lookups below fill only empty references, so values assigned beforehand win.
    if (!Player)
        if (SceneObject* p = scene().Find("Player")) Player = &p->transform();
    if (!RotationCube) RotationCube = transform().Find("RotationCube");
    if (!GUI) GUI = GUIControls::Find();
    if (!CarHitAudio) CarHitAudio = scene().Find("BulletHit");
    if (!BulletAudio)
        if (Transform* t = transform().Find("BulletAudio")) BulletAudio = t->gameObject().GetComponent<AudioSource>();
    if (!ReloadAudio)
        if (Transform* t = transform().Find("ReloadAudio")) ReloadAudio = t->gameObject().GetComponent<AudioSource>();
    if (ReloadAudio && !ReloadSound) ReloadSound = ReloadAudio->clip();

    // A Gangster keeps its preset weapon. Others carry the pistol up to level 2 and draw one at
    // random above that.
    if (!Gangster) {
        CharacterLevel = GUIControls::CrimeLevel;
        WeaponInt = CharacterLevel > 2 ? Random::Range(0, 3) : 0;
    }
    // The order matches WeaponInt, as it must in the sound and flash arrays too.
    SceneObject* weapons[] = {Gun.get(), M4.get(), AK.get()};
    for (int i = 0; i < 3; ++i)
        if (weapons[i]) weapons[i]->SetActive(i == WeaponInt);
    AudioClipPtr sounds[] = {GunSound, M4Sound, AKSound};
    WeaponSound = sounds[WeaponInt >= 0 && WeaponInt < 3 ? WeaponInt : 0];

    // This distance is both where the character stops walking and, unless it is a
    // BuildingGangster, how far it shoots. Level 7 therefore fights from afar.
    PlayerDistance = GangsterLevel == 7 ? static_cast<float>(Random::Range(28, 50)) : static_cast<float>(Random::Range(4, 9));
    FireWeaponTimer = 0.5f;
    ReloadTimer = kReloadSeconds;
    TotalBullets = 5;
    CanReload = true;
    if (BuildingGangster && !IsAiming && M4) {
        M4->transform().SetLocalPosition({-0.9f, -4.7f, 2.2f});
        M4->transform().SetLocalEulerAngles({-68, -75, 180});
    }
    // These are statics, so each Start resets them for all characters at once.
    PlayerSwimming = false;
    FireDistMultiplier = 1;
}

SceneObject* CharacterWeapon::Selected() const {
    switch (WeaponInt) {
        case 1: return M4.get();
        case 2: return AK.get();
        default: return Gun.get();
    }
}

void CharacterWeapon::Update() {
    if (Killed || !IsAiming || !Player) return;
    const float dt = Time::deltaTime();
    // Aim: the helper looks at the chest, the body takes only the yaw.
    const Vector3 playerAt = Player->position();
    if (RotationCube) RotationCube->LookAt(playerAt + Vector3(0, 0.7f, 0));
    Vector3 flat = playerAt - transform().position();
    // Dropping the height keeps the body upright. The length check skips the turn when the player
    // is straight above or below, where no direction is left.
    flat.y = 0;
    if (flat.sqrMagnitude() > 1e-6f) transform().SetRotation(Quaternion::LookRotation(flat));
    PlayerPos = playerAt + Vector3(0, 0.55f, 0);
    // Starts a third of a unit behind the character, so the 1-unit ray below reaches about 0.67
    // ahead and still catches an obstacle right at its front.
    const Vector3 origin = transform().position() + Vector3(0, 0.5f, 0) - transform().forward() / 3.0f;

    if (!BuildingGangster && animator_) {
        float go = animator_->GetFloat("GoForward");
        if (PlayerSwimming) {
            animator_->SetFloat("GoForward", 0);
        } else if (Vector3::Distance(transform().position(), PlayerPos) >= PlayerDistance) {
            // GoForward climbs by 2 per second, so full walking takes half a second. It also
            // scales the speed: at 0.5 the character moves at 1.5 m/s.
            go = std::min(1.0f, go + 2 * dt);
            animator_->SetFloat("GoForward", go);
            // The obstacle ray runs twice a second, and its last answer holds in between. A hit
            // stops the walk and switches on the side rays below.
            RaycastTimer -= dt;
            if (RaycastTimer <= 0) {
                RaycastTimer = 0.5f;
                DidHitRay1 = Physics::Raycast(origin, transform().forward(), 1, EnemyLayer, QueryTriggerInteraction::Ignore);
                FireRaycasts2 = DidHitRay1;
            }
            if (!DidHitRay1) transform().Translate(Forward * (kWalkSpeed * go * dt), Space::Self);
        } else {
            animator_->SetFloat("GoForward", std::max(0.0f, go - 2 * dt));
        }
    }

    // Comes after the turn and the walk, so the shot leaves from this frame's position.
    FireWeapon();

    if (!BuildingGangster && FireRaycasts2) {
        // The two rays lean about 27 degrees to either side of straight ahead.
        RaycastHit right, left;
        bool hitR = Physics::Raycast(origin, transform().TransformDirection(ForwardRight), right, 2, EnemyLayer,
                                     QueryTriggerInteraction::Ignore);
        bool hitL = Physics::Raycast(origin, transform().TransformDirection(ForwardLeft), left, 2, EnemyLayer,
                                     QueryTriggerInteraction::Ignore);
        float step = 0;  // +1 right, -1 left
        // With both sides blocked it moves away from the nearer one: right at 0.8 and left at 1.5
        // gives -1, a step left. Equal distances step right.
        if (hitR && hitL) step = right.distance < left.distance ? -1.0f : 1.0f;
        else if (hitR) step = -1;
        else if (hitL) step = 1;
        if (step != 0 && Vector3::Distance(transform().position(), PlayerPos) > PlayerDistance) {
            transform().Translate(Right * (step * kSideStep * dt), Space::Self);
            if (animator_) animator_->SetFloat("GoForward", 1);
        }
    }

    // Done here rather than in Start so that the pose waits for the first aiming frame. The flag
    // keeps it from being applied again.
    if (Gangster && !setAimingOnce_) {
        setAimingOnce_ = true;
        if (animator_) animator_->SetBool("Aiming", true);
        if (M4) {
            M4->transform().SetLocalPosition({1.64f, -0.3f, 2.97f});
            M4->transform().SetLocalEulerAngles({-84, -44, 224});
        }
    }
}

// Runs once per frame from Update, which has already checked that Player is set. An empty magazine
// leads to reloading instead of firing.
void CharacterWeapon::FireWeapon() {
    if (TotalBullets <= 0) {
        ReloadWeapon();
        // CanReload lets the reload sound play once per empty magazine, although this branch runs
        // every frame until the timer ends.
        if (CanReload) {
            if (ReloadAudio && ReloadSound) ReloadAudio->PlayOneShot(ReloadSound);
            CanReload = false;
        }
        return;
    }
    CanReload = true;
    // The timer keeps falling while the player is out of reach, so the first shot comes as soon as
    // the distance allows.
    FireWeaponTimer -= Time::deltaTime();
    if (FireWeaponTimer > 0) return;
    const int range = BuildingGangster ? 150 : static_cast<int>(PlayerDistance);
    const Vector3 playerAt = Player->position();
    // FireDistMultiplier stretches only this trigger distance; the rays below keep the plain
    // range.
    if (Vector3::Distance(transform().position(), playerAt) >= static_cast<float>(range * FireDistMultiplier)) return;

    const Vector3 target{PlayerPos.x, playerAt.y + (GUIControls::VehicleControlling ? 0.4f : 0.75f), PlayerPos.z};
    const Vector3 origin = transform().position() + Vector3(0, 0.7f, 0);
    const Vector3 dir = (target - origin).normalized();
    TotalBullets -= 1;
    // A BuildingGangster draws from the smaller range, so the low values that hurt the player come
    // up more often.
    const int chance = BuildingGangster ? Random::Range(0, 2) : Random::Range(0, 5);
    RaycastHit hit;
    // In this mode a draw of 0 or 1 hurts the player. Otherwise only 0 does, and any other draw
    // can damage the driven vehicle instead.
    if (VehicleCamera::MotorPlayer) {
        if (Physics::Raycast(origin, dir, hit, static_cast<float>(range), BuildingLayer, QueryTriggerInteraction::Collide))
            if (SceneObject* o = HitObject(hit); o && o->layer() == kPlayerLayer && chance <= 1) HitPlayer();
    } else if (Physics::Raycast(origin, dir, hit, static_cast<float>(range), BuildingLayer, QueryTriggerInteraction::Ignore)) {
        SceneObject* o = HitObject(hit);
        if (o && o->layer() == kPlayerLayer && chance == 0) HitPlayer();
        else if (o && o->layer() == kDrivenLayer && chance != 0) HitCar(origin, target);
    }
    // Flash, sound and the spent bullet do not depend on the ray: a miss looks and sounds like a
    // hit.
    ParticleSystem* flashes[] = {GunFlash.get(), M4Flash.get(), AKFlash.get()};
    if (ParticleSystem* flash = flashes[WeaponInt >= 0 && WeaponInt < 3 ? WeaponInt : 0]) flash->Play();
    if (BulletAudio && WeaponSound) BulletAudio->PlayOneShot(WeaponSound);
    FireWeaponTimer = WeaponTimer();
}

void CharacterWeapon::HitPlayer() {
    if (!GUI) return;
    GUI->PlayerTotals -= WeaponDamage();
    // Has to follow the subtraction, since it refreshes the display and starts game over at 0 or
    // less.
    GUI->UpdatePlayerTotals();
}

void CharacterWeapon::HitCar(const Vector3& origin, const Vector3& target) {
    // One random value shifts all three axes, so shots scatter along a diagonal: 0.5 moves the aim
    // by (0.5, 0.5, 0.5). The second ray then finds the real impact point, and if it meets nothing
    // there is no damage.
    const float j = Random::Range(-0.5f, 0.5f);
    const Vector3 aim = target + Vector3(j, j, j);
    RaycastHit hit;
    if (!Physics::Raycast(origin, (aim - origin).normalized(), hit, Physics::MaxQueryDistance, Physics::AllLayers))
        return;
    if (Sparks)
        if (SceneObject* s = Instantiate(Sparks->name(), hit.point, Quaternion::identity())) {
            s->SetActive(true);
            scene().Destroy(s, 1);
        }
    if (SceneObject* o = HitObject(hit))
        if (auto* car = o->GetComponentInParent<CarScript>()) car->CarTotals -= static_cast<float>(Random::Range(1, 5));
    if (CarHitAudio) {
        // The template stays untouched; its clip plays from a temporary object at the impact
        // point.
        SceneObject& copy = scene().CreateObject("BulletHit(Clone)");
        copy.transform().SetPosition(hit.point);
        if (auto* src = CarHitAudio->GetComponent<AudioSource>()) {
            auto* a = copy.AddComponent<AudioSource>();
            a->SetClip(src->clip());
            a->SetSpatialBlend(1);
            a->Play();
        }
        scene().Destroy(&copy, 3);
    }
}

// Called each frame while the magazine is empty. The magazine fills only when the 1.7 seconds are
// used up, and the timer is then set for the next time.
void CharacterWeapon::ReloadWeapon() {
    ReloadTimer -= Time::deltaTime();
    if (ReloadTimer > 0) return;
    TotalBullets = WeaponInt == 0 ? 5 : Random::Range(10, 15);
    ReloadTimer = kReloadSeconds;
}

int CharacterWeapon::WeaponDamage() const {
    switch (WeaponInt) {
        case 1: return Random::Range(2, 7);
        case 2: return Random::Range(3, 7);
        default: return Random::Range(1, 5);
    }
}

float CharacterWeapon::WeaponTimer() const {
    // The pistol waits 0.4 to 0.9 seconds between shots, the others 0.1 to 0.3, which is roughly 3
    // to 10 shots per second.
    return WeaponInt == 0 ? Random::Range(0.4f, 0.9f) : Random::Range(0.1f, 0.3f);
}

void CharacterWeapon::DropWeapon() {
    SceneObject* w = Selected();
    if (!w) return;
    // Detached first, so the weapon falls by its own physics instead of following the hand.
    w->transform().SetParent(nullptr, true);
    if (!w->GetComponent<RigidBody>()) w->AddComponent<RigidBody>()->SetMass(3);
    if (auto* box = w->GetComponent<BoxCollider>()) box->SetEnabled(true);
    w->SetLayer(0);
    w->SetTag("Untagged");
    scene().Destroy(w, 5);
}

void CharacterWeapon::OnAnimatorIK(int) {
    if (Killed || !animator_) return;
    // Only the gaze depends on aiming; the hands stay on the weapon's grips either way.
    if (IsAiming) {
        animator_->SetLookAtWeight(1);
        animator_->SetLookAtPosition(PlayerPos);
    }
    Transform* right = WeaponInt == 1 ? M4Right.get() : WeaponInt == 2 ? AKRight.get() : GunRight.get();
    Transform* left = WeaponInt == 1 ? M4Left.get() : WeaponInt == 2 ? AKLeft.get() : GunLeft.get();
    const std::pair<AvatarIKGoal, Transform*> hands[] = {{AvatarIKGoal::RightHand, right}, {AvatarIKGoal::LeftHand, left}};
    for (auto [goal, t] : hands) {
        // A weapon without a grip point leaves that hand's IK settings as they were.
        if (!t) continue;
        animator_->SetIKPositionWeight(goal, 1);
        animator_->SetIKRotationWeight(goal, 1);
        animator_->SetIKPosition(goal, t->position());
        animator_->SetIKRotation(goal, t->rotation());
    }
}
