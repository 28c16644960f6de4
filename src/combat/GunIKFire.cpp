// Aiming and shooting: the per-frame step (aim toggle, crouch, vehicle entry, recoil, fire
// intervals), the shot's ray from the crosshair, its damage and what it hits, and the soft
// target lock.
#include <algorithm>

#include "combat/GunIK.h"
#include "combat/RifleScript.h"
#include "core/GUIControls.h"
#include "missions/GunStoreScript.h"
#include "missions/RifleMissions.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "player/CameraControls.h"
#include "player/CameraOrbit.h"
#include "vehicles/CarScript.h"
#include "vehicles/MotorScript.h"
#include "world/CharacterAnimation.h"
#include "world/CharacterScript.h"
#include "world/GangMemberScript.h"

using platform::SceneObject;
using platform::Transform;
using platform::Vector3;
using weapons::kWeapons;

namespace {

constexpr float kRecoilReturn = 3;      // local depth units per second
constexpr float kLockRange = 15;        // metres of the lock ray
constexpr float kLockMinDistance = 1.5f;  // nearer enemies are never locked
constexpr float kLockPause = 0.3f;      // seconds after a release before a new lock
constexpr float kCameraKick = 0.05f;    // metres of camera kick per shot
constexpr int kCrimeChance = 50;        // one shot in this many raises the crime level from 0

CameraOrbit* Orbit(const platform::Camera* cam) {
    return cam ? cam->gameObject().GetComponent<CameraOrbit>() : nullptr;
}

// The set and reset flags are written as opposites, so the camera is not left with both requests
// at once. LowerAimOnCamera is the mirror image.
void RaiseAimOnCamera() {
    CameraOrbit::SetAim = CameraOrbit::SetDistance = true;
    CameraOrbit::ResetAim = CameraOrbit::ResetDistance = false;
}
void LowerAimOnCamera() {
    CameraOrbit::SetAim = CameraOrbit::SetDistance = false;
    CameraOrbit::ResetAim = CameraOrbit::ResetDistance = true;
}

bool OnLayer(const SceneObject& o, const char* name) { return o.layer() == platform::LayerMask::NameToLayer(name); }

}  // namespace

// Runs the steps in a fixed order. Requests from buttons and other scripts arrive as static flags,
// and the step that handles one clears it. The trigger is noted before the reload advances, so a
// press on the frame a reload ends counts only from the next frame. The fire interval is advanced
// before FireStep, so a shot can go off on the very frame the interval runs out.
void GunIK::Update() {
    // 1.
    if (!RifleAim) SetLockAim();
    // 2.
    if (GunButtonClicked && IsAiming && !Reloading && GunInt >= 0 && GunInt < weapons::kCount)
        StartWeaponTimer[static_cast<size_t>(GunInt)] = true;
    // 3.
    ReloadStep();
    // 4.
    if (ResetWeaponAim) {
        ResetWeapons();
        ResetWeaponAim = false;
    }
    // 5.
    if (EnterCar) PutAwayForVehicle();
    // 6. and 7.
    CrouchSteps();
    // 8.
    AimToggleStep();
    // 9.
    RecoilStep();
    // 10.
    if (StartFireTimer) {
        // Intervals round up to whole frames: 0.25 seconds at 0.1 seconds a frame leaves 0.15,
        // 0.05 and then -0.05, so the next shot comes after 0.3 seconds.
        FireTimer -= platform::Time::deltaTime();
        if (FireTimer <= 0) StartFireTimer = false;
    }
    // 11.
    FireStep();
}

void GunIK::PutAwayForVehicle() {
    if (WeaponButtons) WeaponButtons->SetActive(false);
    // Tested before IsAiming is cleared below, so the camera gets a lowering request only if it
    // was raised.
    if (IsAiming) LowerAimOnCamera();
    if (CrouchButton)
        if (auto* img = CrouchButton->GetComponent<platform::Image>()) img->SetEnabled(false);
    // Clearing SetIK makes the next aim click raise the weapon instead of lowering it.
    Crouching = SetAim = SetIK = false;
    ResetLock();
    IsAiming = false;
    // Needs IsAiming and Crouching already cleared, or the weapon would be put in the wrong pose.
    ResetWeapons();
    EnterCar = false;
}

// Crouching suspends aiming: CrouchAim remembers that the weapon was up, and standing up raises it
// again. SetIK is left alone here. If both requests are set in one frame, the crouch is handled
// first and then undone.
void GunIK::CrouchSteps() {
    if (SetCrouch) {
        Crouching = true;
        if (IsAiming) {
            CrouchAim = true;
            LowerAimOnCamera();
            ResetLock();
            IsAiming = false;
        }
        ResetWeapons();
        SetCrouch = false;
    }
    if (ResetCrouch) {
        Crouching = false;
        if (animator) animator->SetBool("Crouch", false);
        if (CrouchAim) {
            RaiseAimOnCamera();
            // Records the orbit distance at the moment aiming resumes.
            if (CameraOrbit* o = Orbit(Camera1.get())) CameraOrbit::PrevDistance = o->Distance;
            IsAiming = true;
            CrouchAim = false;
        }
        ResetWeapons();
        ResetCrouch = false;
    }
}

void GunIK::TurnCrouchIconBack() {
    // CrouchSteps has already run in this frame, so this request is taken up in the next one.
    // Crouching is cleared at once all the same, so the ResetWeapons call that follows in
    // AimToggleStep picks the standing pose.
    ResetCrouch = true;
    if (CrouchButton) {
        auto rects = CrouchButton->gameObject().GetComponentsInChildren<platform::RectTransform>(true);
        // The first rect in the list is skipped and the second taken as the icon, hence the test
        // for more than one.
        if (rects.size() > 1) {
            rects[1]->SetAnchoredPosition({0, 8.5f});
            rects[1]->transform().SetLocalEulerAngles({0, 0, 180});
        }
    }
    Crouching = false;
}

// SetIK, not IsAiming, tells which way to toggle: off raises the weapon, on lowers it. The two
// differ after an aiming player crouches, when IsAiming is off but SetIK is still on. A click then
// only stands the player up, and CrouchSteps restores the aim on the next frame because CrouchAim
// is set.
void GunIK::AimToggleStep() {
    if (!SetAim) return;
    if (!SetIK) {
        IsAiming = true;
        ikActive = true;
        if (animator) animator->SetBool("Aiming", true);
        RaiseAimOnCamera();
        if (Crouching) TurnCrouchIconBack();
        if (WeaponButtons) WeaponButtons->SetActive(true);
        if (CameraOrbit* o = Orbit(Camera1.get())) CameraOrbit::PrevDistance = o->Distance;
        ResetWeapons();
        SetAim = false;
        SetIK = true;
        // Only rifles get the slider; for other weapons this call hides it.
        ShowScopeSlider(IsRifle);
    } else {
        if (!Crouching) {
            ResetLock();
            IsAiming = false;
            if (WeaponButtons) WeaponButtons->SetActive(false);
            if (animator) animator->SetBool("Aiming", false);
            LowerAimOnCamera();
            ShowScopeSlider(false);
        } else {
            TurnCrouchIconBack();
        }
        ResetWeapons();
        SetAim = false;
        SetIK = false;
    }
}

// Slides the weapon back to its rest depth after the kick from FireStep. From a rest of 3.4 and a
// kick of 0.12, at 0.05 a frame, the depth runs 3.28, 3.33, 3.38, 3.43 and is then set to 3.4. It
// overshoots by at most one step, and the exact reset stops drift.
void GunIK::RecoilStep() {
    if (!ResetWeapon) return;
    SceneObject* w = SelectedWeapon();
    const size_t i = static_cast<size_t>(GunInt);
    // A negative GunInt becomes a huge unsigned value and fails this test too. Clearing the flag
    // lets the next shot kick again.
    if (!w || i >= CurrentWeaponPos.size()) {
        ResetWeapon = false;
        return;
    }
    if (CurrentWeaponPos[i] <= StartWeaponPos[i]) {
        CurrentWeaponPos[i] += platform::Time::deltaTime() * kRecoilReturn;
    } else {
        CurrentWeaponPos[i] = StartWeaponPos[i];
        ResetWeapon = false;
    }
    Vector3 p = w->transform().localPosition();
    w->transform().SetLocalPosition({p.x, p.y, CurrentWeaponPos[i]});
}

// Turns trigger requests into shots. A request is dropped even when the interval is still running,
// so continuous fire depends on Update repeating it on each frame the button is held.
void GunIK::FireStep() {
    for (int i = 0; i < weapons::kCount; ++i) {
        if (!StartWeaponTimer[static_cast<size_t>(i)]) continue;
        const auto& spec = kWeapons[static_cast<size_t>(i)];
        if (!StartFireTimer) {
            if (Ammo(i) > 0) {
                // The ray is cast first because GetTargetHit, further down, scores from the hit it
                // stores.
                OnFireWeapon(spec.range);
                Ammo(i) -= 1;
                ++ShotsFired;
                if (auto& f = Flashes[static_cast<size_t>(i)]) f->Play();
                if (SceneObject* w = WeaponAt(i))
                    if (auto* a = w->GetComponent<platform::AudioSource>())
                        if (FireClips[static_cast<size_t>(i)]) a->PlayOneShot(FireClips[static_cast<size_t>(i)]);
                // No new kick while the last one is still returning, so fast fire cannot push the
                // weapon further and further back.
                if (!ResetWeapon && static_cast<size_t>(i) < CurrentWeaponPos.size())
                    if (SceneObject* w = WeaponAt(i)) {
                        Vector3 p = w->transform().localPosition();
                        CurrentWeaponPos[static_cast<size_t>(i)] = p.z - spec.recoilKick;
                        w->transform().SetLocalPosition({p.x, p.y, CurrentWeaponPos[static_cast<size_t>(i)]});
                        ResetWeapon = true;
                    }
                // The last cartridge starts the reload by itself, but only with a clip to spare.
                // Without one, the store opens on the next pull of the trigger, not on this shot.
                if (Ammo(i) == 0 && Clips(i) > 0) ReloadWeapon();
                if (GunStoreScript::TargetEntered) GetTargetHit();
            } else if (Clips(i) > 0 || (Ammo(i) == 0 && Clips(i) == 0)) {
                ReloadWeapon();
            }
            // An empty pull starts the interval as well, so a held button asks for a reload or the
            // store at most once per interval.
            FireTimer = spec.fireInterval;
            StartFireTimer = true;
        }
        StartWeaponTimer[static_cast<size_t>(i)] = false;
        UpdateAmmoText();
    }
}

// Creates a prefab that removes itself after its lifetime in seconds. An unknown name gives null,
// so callers test the result before using it.
platform::Ref<SceneObject> GunIK::Spawn(const std::string& prefab, const Vector3& at, float lifetime) {
    if (!platform::Prefab::Exists(prefab)) return nullptr;
    SceneObject* o = platform::Instantiate(prefab, at, platform::Quaternion::identity(), nullptr, &scene());
    if (o) {
        o->SetActive(true);
        scene().Destroy(o, lifetime);
    }
    return o;
}

// Casts one ray and keeps the result in hit, which the handlers below read. They are called in
// turn and each checks for its own name, layer or tag, so most do nothing for a given shot. A miss
// skips them all, but the crime roll, the rifle's fire rotation and the camera kick still happen.
void GunIK::OnFireWeapon(float range) {
    // 1. From the camera through the crosshair.
    platform::Camera* cam = RifleAim && RifleCamera ? RifleCamera.get() : Camera1.get();
    // Cleared first so that a miss, or a frame without a camera, cannot score or do damage with
    // the previous hit.
    HitSomething = false;
    hit = {};
    if (cam) {
        // The screen centre serves the rifle view and is the fallback when there is no crosshair.
        platform::Vector2 screen(platform::Screen::width() * 0.5f, platform::Screen::height() * 0.5f);
        if (AimTexture && !RifleAim)
            if (auto* rt = AimTexture->gameObject().GetComponent<platform::RectTransform>()) screen = rt->ScreenCenter();
        platform::Ray ray = cam->ScreenPointToRay(screen);
        HitSomething = platform::Physics::Raycast(ray.origin, ray.direction, hit, range, BulletMask,
                                                  platform::QueryTriggerInteraction::Ignore);
    }
    // 2.
    if (HitSomething && hit.collider) {
        SceneObject& hitCollider = hit.collider->gameObject();
        SceneObject* hitObject = hit.gameObject();
        const int damage = GetWeaponDamage(hit.distance);
        if (!HitLayers()) {
            const bool target = hitCollider.CompareTag("Target");
            Vector3 at = hit.point;
            // A small random shift keeps repeated shots at one spot from stacking their holes
            // exactly. Score targets are left out, so their holes show the true point of impact.
            if (!target && hitObject) {
                const Transform& t = hitObject->transform();
                if (hit.normal.x == 0)
                    at = at + t.TransformDirection(hit.normal * platform::Random::Range(-0.05f, 0.05f));
                else
                    at = at + t.forward() * platform::Random::Range(-0.03f, 0.03f) +
                         t.up() * platform::Random::Range(-0.03f, 0.03f);
            }
            if (auto decal = Spawn(BulletHit, at, target ? 10.0f : 5.0f)) {
                decal->transform().SetRotation(platform::Quaternion::LookRotation(-hit.normal));
                // Parented so that the hole travels with a moving target.
                if (target) decal->transform().SetParent(&hitCollider.transform(), true);
            }
        }
        // 3.
        float v = static_cast<float>(damage);
        // This reduced value goes to cars and motorbikes only; people are dealt the full damage.
        // Up to 15 passes unchanged. A damage of 40 becomes 12 to 20, and 100 becomes 30 to 50,
        // where a result above 40 is rolled again between 24 and 42.
        if (damage > 15) v *= platform::Random::Range(0.3f, 0.5f);
        if (v > 40) v = static_cast<float>(platform::Random::Range(24, 42));
        // 4.
        const float h = hitObject ? hitObject->transform().InverseTransformPoint(hit.point).y : 0;
        // 5.
        OnCarHit(static_cast<int>(v));
        if (HitSomething) OnMotorHit(static_cast<int>(v));
        OnEnemyHit(damage, h);
        OnGangMemberHit(damage, h);
        // 6.
        if (OnLayer(hitCollider, "Helicopter")) {
            if (auto s = Spawn(HitAudio, hit.point, 3))
                if (auto* a = s->GetComponent<platform::AudioSource>()) {
                    a->SetEnabled(true);
                    a->Play();
                }
            Spawn(SparkEffect, hit.point, 1);
        }
        // 7.
        OnEnemy1Killed();
    }
    // 3. About one shot in fifty in the open city raises the crime level from 0 to 1.
    if (platform::Random::Range(0, kCrimeChance) == 0 && !GunStoreScript::TargetEntered &&
        !RifleMissions::CompletingRifleMissions && GUIControls::CrimeLevel == 0)
        if (GUI)
            if (auto* hub = GUI->GetComponent<GUIControls>()) hub->SetCrimeLevel(1, true);
    // 4.
    if (weapons::IsRifle(GunInt)) RifleScript::SetFireRotation = true;
    // 5.
    CameraOrbit::FireVector += kCameraKick;
}

// Names the layers that get no ordinary bullet hole. Cars are among them because OnCarHit places
// its own.
bool GunIK::HitLayers() const {
    if (!hit.collider) return false;
    const SceneObject& o = hit.collider->gameObject();
    for (const char* n : {"Helicopter", "Environment", "AIVehicle", "Cars", "Enemy", "Player", "GangMember",
                          "OceanCollider", "TransparentFX"})
        if (OnLayer(o, n)) return true;
    return false;
}

// Cars start with simple box colliders. The first hit does its damage, then swaps the boxes for
// the exact mesh, so the shots that follow land on the real surface and can leave holes.
void GunIK::OnCarHit(int damage) {
    if (!hit.collider || hit.collider->gameObject().name() != "CarCollider") return;
    SceneObject& hitCollider = hit.collider->gameObject();
    SceneObject* hitObject = hit.gameObject();
    // 1.
    if (auto* car = hitCollider.GetComponentInParent<CarScript>()) car->CarTotals -= static_cast<float>(damage);
    // 2.
    auto sound = Spawn(HitAudio, hit.point, 3);
    if (sound)
        if (auto* a = sound->GetComponent<platform::AudioSource>()) {
            a->SetEnabled(true);
            a->Play();
        }
    // 3. The car's collider object: under the hit object, or under its parent.
    SceneObject* colliderObject = nullptr;
    if (hitObject) {
        if (Transform* c = hitObject->transform().Find("CarCollider"))
            colliderObject = &c->gameObject();
        else if (Transform* p = hitObject->transform().parent())
            if (Transform* c2 = p->Find("CarCollider")) colliderObject = &c2->gameObject();
        for (auto* wheel : hitObject->GetComponentsInChildren<platform::WheelCollider>(true)) wheel->SetEnabled(true);
    }
    std::vector<platform::BoxCollider*> boxes;
    platform::MeshCollider* mesh = nullptr;
    if (colliderObject) {
        boxes = colliderObject->GetComponents<platform::BoxCollider>();
        mesh = colliderObject->GetComponent<platform::MeshCollider>();
    }
    // 4. A car already hit recently takes precise hits and shows holes.
    if (mesh) {
        bool anyBox = std::any_of(boxes.begin(), boxes.end(), [](platform::BoxCollider* b) { return b->enabled(); });
        // Checked before the swap further down, so the hit that triggers the swap leaves no hole:
        // its point lies on a box, not on the bodywork.
        if (!anyBox && mesh->enabled()) {
            if (auto decal = Spawn(BulletHit, hit.point, 5)) {
                decal->transform().SetRotation(platform::Quaternion::LookRotation(-hit.normal));
                decal->transform().SetParent(&hitCollider.transform(), true);
                // The decal is a child of the collider and inherits its scale, so its own size is
                // chosen to suit that scale.
                const float s = weapons::CarDecalScale(hitCollider.transform().localScale().x);
                decal->transform().SetLocalScale({s, s, s});
            }
        }
        if (hitObject)
            if (auto* car = hitObject->GetComponent<CarScript>()) {
                // Every hit on the car starts the ten seconds afresh.
                car->StartColliderTimer = true;
                car->ColliderTimer = 10;
            }
        // 5.
        mesh->SetEnabled(true);
        for (auto* b : boxes) b->SetEnabled(false);
    }
    // 6.
    Spawn(SparkEffect, hit.point, 1);
}

// A hit on the bike damages it and makes the rider get off. A hit on the rider's box does no
// damage to the bike but also ends the ride.
void GunIK::OnMotorHit(int damage) {
    if (!hit.collider) return;
    SceneObject& hitCollider = hit.collider->gameObject();
    if (hitCollider.name() == "MotorCollider") {
        if (auto* motor = hitCollider.GetComponentInParent<MotorScript>()) {
            motor->OnSetTotals(damage);
            if (auto s = Spawn(HitAudio, hit.point, 3))
                if (auto* a = s->GetComponent<platform::AudioSource>()) {
                    a->SetEnabled(true);
                    a->Play();
                }
            Spawn(SparkEffect, hit.point, 1);
            motor->OnNPCExitMotor(true);
        }
    } else if (hitCollider.name() == "NPCCollider") {
        // The rider's box is on the bike or its rider; either way the bike is up its parents.
        if (auto* motor = hitCollider.GetComponentInParent<MotorScript>()) motor->OnNPCExitMotor(true);
        // Switched off so that later shots pass through the box of a rider who has already been
        // hit.
        hit.collider->SetEnabled(false);
    }
}

// Damage scales with the height of the hit in the hit object's own space, clamped to 0..1. With a
// damage of 30, a hit at height 0.5 deals 15, at 1 or above the full 30, and at or below the
// origin nothing. Gang members are treated the same way.
void GunIK::OnEnemyHit(int damage, float height) {
    if (!hit.collider || !OnLayer(hit.collider->gameObject(), "Enemy")) return;
    if (auto* c = hit.collider->gameObject().GetComponent<CharacterScript>())
        c->OnNPCShot(static_cast<float>(damage) * platform::Mathf::Clamp01(height));
}

void GunIK::OnGangMemberHit(int damage, float height) {
    if (!hit.collider || !OnLayer(hit.collider->gameObject(), "GangMember")) return;
    if (auto* g = hit.collider->gameObject().GetComponent<GangMemberScript>())
        g->OnEnemyHit(static_cast<float>(damage) * platform::Mathf::Clamp01(height));
}

void GunIK::OnEnemy1Killed() {
    if (!hit.collider || !hit.collider->gameObject().CompareTag("Pedestrian")) return;
    auto* ped = hit.collider->gameObject().GetComponent<CharacterAnimation>();
    // A pedestrian counts once: further hits on the same one give no second reward.
    if (!ped || ped->IsKilled) return;
    ped->IsKilled = true;
    ped->PedestrianHit = true;
    if (!GUI) return;
    auto* hub = GUI->GetComponent<GUIControls>();
    if (!hub) return;
    hub->OnEnemyKill(platform::Random::Range(5, 50), platform::Random::Range(5, 15));
    if (GUIControls::CrimeLevel == 0) hub->SetCrimeLevel(1, true);
}

// Scores by the exact name of the collider that was hit, and only while MoveTargets is set.
// FireStep calls this straight after the shot, so hit still belongs to it.
void GunIK::GetTargetHit() {
    if (!GunStoreScript::MoveTargets || !HitSomething || !hit.collider) return;
    const std::string& n = hit.collider->gameObject().name();
    if (n == "Target100") GunStoreScript::Score += 100;
    if (n == "Target50") GunStoreScript::Score += 50;
    if (n == "Target10") GunStoreScript::Score += 10;
}

// Finds an enemy under the crosshair, keeps RotationCube turned toward it, and runs the pause
// after a release. All of it stands still while the weapon is down, the pause included.
void GunIK::SetLockAim() {
    if (!IsAiming) return;
    const float dt = platform::Time::deltaTime();
    // 1.
    if (!LockAim && !StartLockAimTimer && Camera1) {
        platform::Vector2 screen(platform::Screen::width() * 0.5f, platform::Screen::height() * 0.5f);
        if (AimTexture)
            if (auto* rt = AimTexture->gameObject().GetComponent<platform::RectTransform>()) screen = rt->ScreenCenter();
        platform::Ray ray = Camera1->ScreenPointToRay(screen);
        platform::RaycastHit lockHit;
        if (platform::Physics::Raycast(ray.origin, ray.direction, lockHit, kLockRange, BulletMask,
                                       platform::QueryTriggerInteraction::Ignore)) {
            SceneObject* o = lockHit.collider ? &lockHit.collider->gameObject() : nullptr;
            // Measured along the ray from the camera, whereas the release below uses the distance
            // from the player.
            if (o && o->CompareTag("Enemy") && lockHit.distance >= kLockMinDistance) {
                RotationTarget = &o->transform();
                if (CameraOrbit* orbit = Orbit(Camera1.get())) orbit->LockAim = true;
                CameraControls::LockAim = true;
                LockAim = true;
            }
        }
    }
    // 2.
    if (RotationTarget) {
        const Vector3 target = RotationTarget->position();
        const float d = Vector3::Distance(transform().position(), target);
        // Raises the aim point as the enemy gets closer: at 15 metres the offset is -0.7, at 9 it
        // is -0.2, and at 3 or less 0.3. With the 0.5 added below, the cube looks between 0.2
        // under and 0.8 over the target's position.
        LockOffset = platform::Mathf::Clamp01((kLockRange - d) / 12) - 0.7f;
        if (RotationCube && CameraTransform) {
            const Vector3 c = CameraTransform->position();
            Vector3 p = RotationCube->position();
            // Sideways the cube trails the camera, closing about 8 percent of the gap per frame at
            // 60 frames a second. Its height uses a factor of 100, which reaches the full step at
            // 0.01 seconds a frame, so it follows at once.
            p.x = platform::Mathf::Lerp(p.x, c.x, dt * 5);
            p.z = platform::Mathf::Lerp(p.z, c.z, dt * 5);
            p.y = platform::Mathf::Lerp(p.y, c.y + 0.5f, dt * 100);
            RotationCube->SetPosition(p);
            RotationCube->LookAt(target + Vector3(0, 0.5f + LockOffset, 0));
        }
        if (LockAim && d < kLockMinDistance) ResetLock();
    }
    // 3.
    if (StartLockAimTimer) {
        LockAimTimer -= dt;
        if (LockAimTimer <= 0) {
            StartLockAimTimer = false;
            // Refilled for the next release. Start leaves the timer at 0, so the first pause ends
            // as soon as it is counted.
            LockAimTimer = kLockPause;
        }
    }
}

// Safe to call without a lock, and it starts the pause in that case too, so lowering the weapon
// also delays the next lock.
void GunIK::ResetLock() {
    LockAim = false;
    RotationTarget = nullptr;
    CameraControls::LockAim = false;
    if (CameraOrbit* orbit = Orbit(Camera1.get())) {
        orbit->LockAim = false;
        const Vector3 e = orbit->transform().eulerAngles();
        // Hands the camera's present angles to the orbit, so that control resumes from the current
        // view instead of jumping to older values.
        orbit->SetRotationValues(e.x, e.y);
    }
    StartLockAimTimer = true;
}

// Raises the weapon without the SetAim toggle. Unlike AimToggleStep it leaves the camera distance,
// SetIK and the weapon buttons alone, and it hides the slider even for a rifle.
void GunIK::OnEnterAim() {
    IsAiming = true;
    ikActive = true;
    if (animator) animator->SetBool("Aiming", true);
    CameraOrbit::SetAim = true;
    CameraOrbit::ResetAim = false;
    ResetWeapons();
    ShowScopeSlider(false);
}

void GunIK::OnResetEnterAim() {
    IsAiming = false;
    // Keeps two-handed weapons gripped at rest; ResetWeapons then switches this off for one-handed
    // ones.
    ikActive = true;
    if (animator) animator->SetBool("Aiming", false);
    CameraOrbit::SetAim = false;
    CameraOrbit::ResetAim = true;
    ResetWeapons();
}

// Crouching still holds the state before the click, so the icon and the aim button are set for the
// opposite one. Going down hides the aim button and standing up brings it back. The posture itself
// changes later, through the CrouchClicked request.
void GunIK::OnCrouchButtonClick() {
    CrouchClicked = true;
    if (CrouchButton) {
        auto rects = CrouchButton->gameObject().GetComponentsInChildren<platform::RectTransform>(true);
        if (rects.size() > 1) {
            rects[1]->SetAnchoredPosition(Crouching ? platform::Vector2{0, 8.5f} : platform::Vector2{0, -8.5f});
            rects[1]->transform().SetLocalEulerAngles({0, 0, Crouching ? 180.0f : 0.0f});
        }
    }
    if (AimButton) AimButton->gameObject().SetActive(Crouching);
}
