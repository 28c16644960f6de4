#include "player/ThirdPersonCharacter.h"

#include <cmath>

#include "combat/CharacterWeapon.h"
#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "player/ControlScript.h"

using platform::Mathf;
using platform::Physics;
using platform::QueryTriggerInteraction;
using platform::RaycastHit;
using platform::Vector3;

namespace {

// Ray lengths below the probe start (metres).
constexpr float kSnapRay = 10;   // after a teleport
constexpr float kSlopeRay = 1;   // the timed slope probe
constexpr float kGroundRay = 5;  // landing and slope snapping
constexpr float kProbeInterval = 0.5f;  // seconds between slope probes
constexpr float kFlatDeadZone = 0.5f, kSlopeDeadZone = 0.1f;  // radians
constexpr float kTightLanding = 0.2f, kSlopeLanding = 0.5f;    // metres
constexpr int kTightLandingLayer = 18;  // rough ground: keeps the tight landing distance on slopes
constexpr float kAimSnapScale = 0.1f;   // aim snapping runs at a tenth of the walking snap
constexpr float kSwimFollow = 5;        // swim velocity and "SwimmingFloat" follow rate, per second
constexpr float kStrokeIdle = 2.0f, kStrokeMoving = 1.1f;  // seconds between swimming sounds
constexpr float kExitCarRootMotion = 1.3f;  // getting out of a car covers more ground than the clip
constexpr float kFootstepPitchBase = 0.3f, kFootstepPitchRange = 1.4f;
constexpr float kShallowClearance = 0.15f;  // metres of water under the feet that count as shallow
constexpr float kSettleRate = 0.5f;         // metres per second a lifted swimmer sinks back

// Extra yaw while the move points away from the body: 180 deg/s standing to 360 running, per radian.
float TurnRate(float forwardAmount) { return Mathf::Lerp(180, 360, forwardAmount); }

bool GroundRay(const Vector3& from, float length, uint32_t mask, RaycastHit& hit) {
    return Physics::Raycast(from, Vector3::down(), hit, length, mask, QueryTriggerInteraction::Ignore);
}

}  // namespace

void ThirdPersonCharacter::OnEnable() {
    stateReg_ = platform::StateRegistry::Scoped("ThirdPersonCharacter", [this](platform::StateNode& s) {
        s.Set("Swimming", Swimming);
        s.Set("onGround", onGround);
        s.Set("GetOceanPos", GetOceanPos);
        s.Set("OceanEnabled", OceanEnabled);
        s.Set("forwardAmount", forwardAmount);
        s.Set("turnAmount", turnAmount);
        s.Set("MoveMagnitude", MoveMagnitude);
        s.Set("PhysicsMaterialInt", PhysicsMaterialInt);
        s.Set("velocity", Rigid ? Rigid->velocity() : velocity);
        s.Set("position", transform().position());
        s.Set("yaw", transform().eulerAngles().y);
    });
}

void ThirdPersonCharacter::OnDisable() { stateReg_.Reset(); }

void ThirdPersonCharacter::Start() {
    animator = GetComponentInChildren<platform::Animator>();
    capsule = GetComponent<platform::CapsuleCollider>();
    if (capsule) capsule->SetCenter(Vector3(0, capsule->height() / 2, 0));
    Rigid = GetComponent<platform::RigidBody>();
    PlayerCollider = GetComponent<platform::Collider>();
    onGround = true;
    if (animator) {
        // A model brought in with its own animator hands over its avatar; only the first is handled.
        for (platform::Animator* other : GetComponentsInChildren<platform::Animator>(true)) {
            if (other == animator.get()) continue;
            animator->avatar = other->avatar;
            scene().Destroy(other);
            break;
        }
        animator->applyRootMotion = true;
        animator->SetLayerWeight(1, 0);
    }
    OnEnter(false);
    PhysicsMaterialInt =
        PlayerCollider && PlayerCollider->sharedMaterial() == advancedSettings.zeroFrictionMaterial ? 0 : 1;
}

void ThirdPersonCharacter::OnEnter(bool ShowLoading) {
    RaycastHit hit;
    if (GroundRay(transform().position() + TransformVector2R, kSnapRay, groundCheckMask, hit))
        transform().SetPosition(hit.point);
    if (ShowLoading) GUIControls::ShowLoading = true;
}

void ThirdPersonCharacter::Footsteps(bool silent, float moveLength) {
    if (!PlayerAudio) return;
    if (silent) {
        PlayerAudio->SetVolume(0);
    } else if (onGround) {
        PlayerAudio->SetVolume(1);
        PlayerAudio->SetPitch(kFootstepPitchBase + moveLength / kFootstepPitchRange);
    }
}

void ThirdPersonCharacter::Update() {
    if (GunIK::IsAiming) {
        const bool silent = MoveV3.x == 0 && (MoveV3.y == 0 || Swimming);
        if (PlayerAudio) {
            if (silent) {
                PlayerAudio->SetVolume(0);
            } else {
                PlayerAudio->SetVolume(1);
                PlayerAudio->SetPitch(kFootstepPitchBase + MoveV3.magnitude() / kFootstepPitchRange);
            }
        }
        SetAimRay();
    }
    MoveMagnitude = moveInput.x != 0 || moveInput.z != 0 ? 1 : 0;
    if (OceanEnabled) GetOceanHit();
}

void ThirdPersonCharacter::Move(Vector3 move, bool crouch, bool jump) {
    const float dt = platform::Time::deltaTime();

    // 1. Footsteps stop when standing still or swimming. (Silence needs both x and z at rest:
    // walking straight along a world axis has one of them at exactly 0 and must still sound.)
    Footsteps((move.x == 0 && move.z == 0) || Swimming, move.magnitude());

    // 2.
    moveInput = move;
    crouchInput = crouch;
    jumpInput = jump;
    if (Rigid) velocity = Rigid->velocity();

    // 3. The move in body space.
    const Vector3 local = transform().InverseTransformDirection(move);
    turnAmount = std::atan2(local.x, local.z);
    forwardAmount = local.z;

    // 4. Turn harder than the clips do once the move points well away from the body.
    if (turnAmount > MoveFloat || turnAmount <= -MoveFloat)
        transform().Rotate(Vector3::up(), TurnRate(forwardAmount) * turnAmount * dt);

    // 5.
    if (!GUIControls::SetEnterPosY && !GUIControls::EnterCar && !Swimming) GroundCheck();

    // 6.
    SetFriction();

    // 7.
    if (!GUIControls::ExitCar) {
        if (onGround && !Swimming)
            GroundedVelocities();
        else if (!onGround && !Swimming)
            AirborneVelocities();
    }

    // 8. Walking to a door turns without the dead zone, so the player lines up with it.
    if (GUIControls::EnterCar) transform().Rotate(Vector3::up(), TurnRate(forwardAmount) * turnAmount * DeltaTime);

    // 9.
    if (Swimming) {
        CalculateSwimming();
        velocity.y = 0;
        SettleToSeaLevel(dt);
    }

    // 10., 11.
    UpdateAnimator();
    if (Rigid) Rigid->SetVelocity(velocity);
}

void ThirdPersonCharacter::GroundCheck() {
    const Vector3 from = transform().position() + TransformVector2R;
    RaycastHit hit;
    landingDistance = kTightLanding;
    RaycastTimer -= DeltaTime;
    if (RaycastTimer <= 0) {
        CanRaycast = false;
        MoveFloat = kFlatDeadZone;
        if (GroundRay(from, kSlopeRay, groundCheckMask, hit)) {
            if (hit.normal.x != 0 || hit.normal.y != 1 || hit.normal.z != 0) {
                CanRaycast = true;
                MoveFloat = kSlopeDeadZone;
                const platform::SceneObject* o = hit.collider ? &hit.collider->gameObject() : nullptr;
                landingDistance = o && o->layer() == kTightLandingLayer ? kTightLanding : kSlopeLanding;
            }
        } else {
            onGround = false;
        }
        GetOceanPos = transform().position().y < kOceanProbeBelow;
        RaycastTimer = kProbeInterval;
    }

    if ((CanRaycast || !onGround) && !Swimming) {
        onGround = false;
        if (GroundRay(from, kGroundRay, groundCheckMask, hit) && velocity.y < jumpPower * 0.5f) {
            // Slope snapping: keep the feet on the ground while walking downhill.
            if (velocity.y <= 0 && ControlScript::Input.sqrMagnitude() > 0)
                transform().SetPosition(Vector3::MoveTowards(transform().position(), hit.point, DeltaTime));
            if (hit.distance < landingDistance) {
                onGround = true;
                if (animator) animator->SetFloat("Jump", velocity.y);
            }
        }
    }

    if (!onGround && !Swimming) lastAirTime = platform::Time::time();
}

void ThirdPersonCharacter::SetAimRay() {
    onGround = false;
    RaycastHit hit;
    if (GroundRay(transform().position() + TransformVector2R, kGroundRay, groundCheckMask, hit)) {
        transform().SetPosition(Vector3::MoveTowards(transform().position(), hit.point, DeltaTime * kAimSnapScale));
        onGround = hit.distance <= kTightLanding;
        GetOceanPos = transform().position().y < kOceanProbeBelow;
    }
}

void ThirdPersonCharacter::SetFriction() {
    if (!PlayerCollider) return;
    const bool slide = (onGround && MoveMagnitude == 1) || Swimming;
    const int want = slide ? 0 : 1;
    if (want == PhysicsMaterialInt) return;
    PlayerCollider->SetSharedMaterial(slide ? advancedSettings.zeroFrictionMaterial : advancedSettings.highFrictionMaterial);
    PhysicsMaterialInt = want;
}

void ThirdPersonCharacter::GroundedVelocities() {
    velocity.y = 0;
    if (MoveMagnitude == 0) velocity.x = velocity.z = 0;
    if (jumpInput && !crouchInput && platform::Time::time() > lastAirTime + advancedSettings.jumpRepeatDelayTime &&
        onGround) {
        onGround = false;
        velocity.x = moveInput.x * airSpeed;
        velocity.z = moveInput.z * airSpeed;
        velocity.y = jumpPower;
    }
}

void ThirdPersonCharacter::AirborneVelocities() {
    const Vector3 target(moveInput.x * airSpeed, velocity.y, moveInput.z * airSpeed);
    velocity = Vector3::Lerp(velocity, target, DeltaTime * airControl);
    // Extra gravity as an acceleration, so the fall does not depend on the body's mass.
    if (Rigid) Rigid->AddForce(Physics::gravity() * (gravityMultiplier - 1), platform::ForceMode::Acceleration);
}

void ThirdPersonCharacter::CalculateSwimming() {
    const float dt = platform::Time::deltaTime();
    if (Rigid) Rigid->SetUseGravity(false);
    const Vector3 target(moveInput.x * ForceMultiplier, 0, moveInput.z * ForceMultiplier);
    velocity = Vector3::Lerp(velocity, target, DeltaTime * kSwimFollow);
    float swim = 0;
    if (animator) {
        swim = Mathf::Lerp(animator->GetFloat("SwimmingFloat"), moveInput.magnitude(), dt * kSwimFollow);
        animator->SetFloat("SwimmingFloat", swim);
    }
    SwimmingAudioTimer -= dt;
    if (SwimmingAudioTimer <= 0) {
        if (SwimmingAudio) SwimmingAudio->Play();
        SwimmingAudioTimer = swim <= 0.1f ? kStrokeIdle : kStrokeMoving;
    }
}

void ThirdPersonCharacter::SettleToSeaLevel(float dt) {
    // Entering from the shallows the sea floor pushes the body up a centimetre or two; over
    // water deep enough it sinks back to the surface. Near the shore it is left alone, so that
    // the rising beach can lift the swimmer out.
    Vector3 p = transform().position();
    if (p.y <= kSeaLevel) return;
    RaycastHit hit;
    if (GroundRay(p + TransformVector2R, TransformVector2R.y + kShallowClearance, groundCheckMask, hit)) return;
    p.y = Mathf::MoveTowards(p.y, kSeaLevel, kSettleRate * dt);
    transform().SetPosition(p);
}

void ThirdPersonCharacter::UpdateAnimator() {
    if (!animator) return;
    constexpr float kDamp = 0.1f;  // seconds
    animator->SetFloat("Forward", forwardAmount, kDamp, DeltaTime);
    animator->SetFloat("Turn", turnAmount, kDamp, DeltaTime);
    if (onGround != AnimatorBool) {
        animator->SetBool("OnGround", onGround);
        AnimatorBool = onGround;
    }
    if (!onGround) animator->SetFloat("Jump", velocity.y);
    const float speed = onGround && MoveMagnitude == 1 ? animSpeedMultiplier : 1;
    if (speed != AnimatorSpeed) {
        animator->speed = speed;
        AnimatorSpeed = speed;
    }
}

void ThirdPersonCharacter::OnAnimatorMove() {
    DeltaTime = platform::Time::deltaTime();
    if (!animator || !Rigid) return;
    Rigid->SetRotation(animator->rootRotation());
    if (DeltaTime <= 0) return;
    float scale = 0;
    if (GUIControls::ExitCar)
        scale = kExitCarRootMotion;
    else if (onGround)
        scale = moveSpeedMultiplier;
    else
        return;
    Vector3 v = animator->deltaPosition() * scale / DeltaTime;
    v.y = Rigid->velocity().y;
    Rigid->SetVelocity(v);
}

void ThirdPersonCharacter::GetOceanHit() {
    const float y = transform().position().y;
    if (!GetOceanPos || y >= kSwimBelow) {
        if (Swimming) StopSwimming();
    } else if (!Swimming) {
        StartSwimming();
    }
}

void ThirdPersonCharacter::StartSwimming() {
    Vector3 p = transform().position();
    p.y = kSeaLevel;
    transform().SetPosition(p);
    if (animator) animator->SetBool("Swimming", true);
    Swimming = true;
    ResetSwimmingWeapon();
    onGround = true;
    if (SwimmingAudio) SwimmingAudio->SetEnabled(true);
    CharacterWeapon::PlayerSwimming = true;
}

void ThirdPersonCharacter::StopSwimming() {
    if (animator) animator->SetBool("Swimming", false);
    Swimming = false;
    if (Rigid) Rigid->SetUseGravity(true);
    if (SwimmingAudio) SwimmingAudio->SetEnabled(false);
    CharacterWeapon::PlayerSwimming = false;
}

void ThirdPersonCharacter::ResetSwimmingWeapon() {
    GunIK* gun = GetComponentInChildren<GunIK>(true);
    if (gun && GunIK::GunInt > 2) {
        if (platform::SceneObject* box = scene().Find("WeaponBox")) {
            platform::Image* first = nullptr;
            for (platform::Image* img : box->GetComponentsInChildren<platform::Image>(true)) {
                const std::string& n = img->gameObject().name();
                if (n == "WeaponBox" || n == "Arrow") continue;
                img->SetEnabled(false);
                if (!first) first = img;
            }
            if (first) first->SetEnabled(true);  // the pistol's icon comes first
        }
        gun->OnSetSwimmingWeapon();
    }
    if (GunIK::IsAiming) GunIK::SetAim = true;
}

void ThirdPersonCharacter::UpdateJump() {
    if (!onGround || !animator) return;
    const float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    const float cycle = Mathf::Repeat(t + advancedSettings.runCycleLegOffset, 1);
    animator->SetFloat("JumpLeg", (cycle < 0.5f ? 1.0f : -1.0f) * forwardAmount);
}
