#pragma once

#include <array>
#include <string_view>

#include "core/Statics.h"

#include "platform/audio/AudioClip.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class AudioSource;
class Button;
class ParticleSystem;
class RigidBody;
class SceneObject;
class Transform;
}  // namespace platform

// The six flight buttons' (held, released) pairs: climb 0/1, descend 2/3, yaw left 4/5,
// yaw right 6/7, tilt 8/9 and 10/11.
using HelicopterControlBools = std::array<bool, 12>;
namespace Statics {
void Publish(platform::StateNode& s, std::string_view key, const HelicopterControlBools& v);
}

// Statics: one line each (see core/Statics.h).
#define HELICOPTERCONTROLS_STATICS(X)                                                            \
    X(float, rotor_Velocity, 0) /* rotor speed as a fraction of full, 0 to 1 */                 \
    X(bool, main_Rotor_Active, true)                                                             \
    X(bool, tail_Rotor_Active, true)                                                             \
    X(bool, FiredMissles, false) /* a fire request */                                            \
    X(HelicopterControlBools, ControlBools, HelicopterControlBools{})                            \
    X(bool, OceanEnabled, false) /* an ocean exists: water checks run */

// The helicopter: lifted by a simulated main rotor and turned by a tail rotor, steered with
// six on-screen buttons, levelling itself, firing a pair of missiles, and floating (then
// drowning its engine) when it comes down on the sea.
class HelicopterControls : public platform::Behaviour {
public:
    BAYSIDE_STATICS(HelicopterControls, HELICOPTERCONTROLS_STATICS)

    // ---- Scene ----
    platform::Ref<platform::Transform> main_Rotor, tail_Rotor;
    platform::AudioClipPtr CrashSound, LandingSound;
    platform::Ref<platform::AudioSource> Audio;  // the engine
    std::string MissileR = "HelicopterMissile", MissileL = "HelicopterMissile";  // templates
    platform::Ref<platform::Transform> MissileRLocation, MissileLLocation, HelicopterAimTarget;
    platform::Ref<platform::Button> HelicopterFire;
    platform::Ref<platform::ParticleSystem> OceanHit;  // the spray
    uint32_t OceanColliders = 1u << 31;
    float BuoyancyForce = 0.5f;
    float OceanPosY = 2.75f;
    platform::Ref<platform::RigidBody> Rigid;

    // ---- Tuning ----
    float max_Rotor_Force = 22241.107f;  // N of lift at full rotor speed
    float max_Rotor_Velocity = 7200;     // degrees per second at full speed
    float max_tail_Rotor_Force = 15000;  // N*m
    float max_Tail_Rotor_Velocity = 2200;
    float forward_Rotor_Torque_Multiplier = 0.5f;
    float sideways_Rotor_Torque_Multiplier = 0.5f;
    float MissileSpeed = 10;

    // ---- State ----
    float rotor_Rotation = 0, tail_Rotor_Rotation = 0, tail_Rotor_Velocity = 0;
    bool SlowDownRotor = false;  // above height 90
    float NewRotorVelocity = 0;  // the rotor speed the lift uses
    bool MobileFlying = true;
    float HorizontalMobileInput = 0, VerticalMobileInput = 0;
    bool PlayCrashSound = false, PlayLandingSound = false;
    platform::Vector3 torqueValue;
    bool CanFireMissile = true, StartMissileFireTimer = false;
    float MissileFireTimer = 0.3f;
    int MissilesFired = 0;  // pairs launched this flight
    float OceanHitTimer = 0;
    bool Emit = false, CanCalculateBuoyancy = false, SetOceanVelocity = false;
    float OceanDistance = 10;

    // The hover speed H = m g / F: the rotor speed whose lift carries the helicopter's weight.
    float HoverSpeed() const;
    bool Flying() const;  // the player flies it

    void OnHelicopterFireClick();
    void GetOceanHit(float dt);
    void CalculateBuoyancy(float dt);

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const platform::Collision& c) override;

private:
    void FireMissiles();
    void PlayAt(const char* name, const platform::AudioClipPtr& clip);
    float Height() const;
};
