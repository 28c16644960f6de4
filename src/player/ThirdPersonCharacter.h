#pragma once

#include "core/Statics.h"

#include <cstdint>
#include <memory>

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/services/StateRegistry.h"

namespace platform {
class Animator;
class AudioSource;
class Camera;
class CapsuleCollider;
class Collider;
class PhysicMaterial;
class RigidBody;
}  // namespace platform

// Statics: one line each (see core/Statics.h).
#define THIRDPERSONCHARACTER_STATICS(X) \
    X(bool, OceanEnabled, false)

// The player character on foot: turns the input's world-space move vector into turning,
// ground and air velocities, jumps, ground snapping, friction swaps, swimming on the ocean,
// footstep and swimming sounds and animator parameters. Ground speed comes from the
// animator's root motion; this class steers it and handles everything off the ground.
class ThirdPersonCharacter : public platform::Behaviour {
public:
    // Sea level of the scene and the heights around it (metres).
    static constexpr float kSeaLevel = 2.75f;
    static constexpr float kSwimBelow = 2.79f;     // below this the player starts to swim
    static constexpr float kOceanProbeBelow = 3.0f;  // below this the ocean check is armed

    struct AdvancedSettings {
        std::shared_ptr<platform::PhysicMaterial> zeroFrictionMaterial;
        std::shared_ptr<platform::PhysicMaterial> highFrictionMaterial;
        float jumpRepeatDelayTime = 0.25f;  // seconds after the last airborne frame
        float runCycleLegOffset = 0.2f;     // fraction of a stride cycle
    };

    // Tuning.
    float jumpPower = 12;            // upward speed of a jump, m/s
    float airSpeed = 6;              // horizontal speed factor in the air and at take-off, m/s
    float airControl = 2;            // how fast air velocity follows the input, per second
    float gravityMultiplier = 2;     // gravity factor while airborne
    float moveSpeedMultiplier = 1;   // root-motion speed factor
    float animSpeedMultiplier = 1;   // animator speed while moving on the ground
    AdvancedSettings advancedSettings;

    // Set in the scene.
    platform::Ref<platform::Camera> PlayerCamera;
    uint32_t groundCheckMask = 0xffffffffu;
    platform::Ref<platform::AudioSource> PlayerAudio;    // footsteps
    platform::Ref<platform::AudioSource> SwimmingAudio;  // strokes
    float ForceMultiplier = 2;  // swimming speed, m/s at full stick

    // Found at start.
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::CapsuleCollider> capsule;
    platform::Ref<platform::RigidBody> Rigid;
    platform::Ref<platform::Collider> PlayerCollider;

    // State.
    bool onGround = false;
    float lastAirTime = 0;  // game time of the last frame spent in the air
    platform::Vector3 moveInput;
    bool crouchInput = false, jumpInput = false;
    float turnAmount = 0;     // radians between the body's forward and the move direction
    float forwardAmount = 0;  // the move vector's forward component in body space
    platform::Vector3 velocity;
    bool AnimatorBool = false;
    float AnimatorSpeed = 1;
    platform::Vector3 MoveV3;  // the stick while aiming
    float RaycastTimer = 0;
    bool CanRaycast = false;  // the last probe found a slope
    float MoveFloat = 0.5f;   // turn dead zone, radians
    int PhysicsMaterialInt = 0;  // 1 while the high-friction material is on
    int MoveMagnitude = 0;       // 1 while the move vector has any x or z
    float DeltaTime = 0;         // frame time of the last root-motion pass
    bool GetOceanPos = false;    // below kOceanProbeBelow at the last probe
    bool Swimming = false;
    float SwimmingAudioTimer = 0;
    float landingDistance = 0.2f;  // hit distance that counts as standing, metres

    static inline const platform::Vector3 TransformVector2{0, 1, 0};
    static inline const platform::Vector3 TransformVector2R{0, 0.1f, 0};
    BAYSIDE_STATICS(ThirdPersonCharacter, THIRDPERSONCHARACTER_STATICS)

    void Start() override;
    void Update() override;
    void OnAnimatorMove() override;
    void OnEnable() override;
    void OnDisable() override;

    // One movement step, every physics step, from the input behaviour.
    void Move(platform::Vector3 move, bool crouch, bool jump);
    // Snaps the player to the ground below; with true also shows the loading overlay.
    void OnEnter(bool ShowLoading);
    // Puts a large weapon away (swimming, mounting a motorbike) and ends aiming.
    void ResetSwimmingWeapon();
    // Picks the leg a jump starts from, from the stride phase.
    void UpdateJump();

    void GroundCheck();
    void SetAimRay();
    void SetFriction();
    void GetOceanHit();

private:
    void Footsteps(bool silent, float moveLength);
    void GroundedVelocities();
    void AirborneVelocities();
    void CalculateSwimming();
    void SettleToSeaLevel(float dt);
    void UpdateAnimator();
    void StartSwimming();
    void StopSwimming();

    platform::StateRegistry::Scoped stateReg_;
};
