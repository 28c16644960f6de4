#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Statics.h"

#include "platform/audio/AudioClip.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class AudioSource;
class BoxCollider;
class Material;
class RigidBody;
class SceneObject;
class Text;
class Transform;
class WheelCollider;
}  // namespace platform
class GUIControls;
class SeekSteer;
class EnterTextScript;
class NPCScript;

// The four riding buttons held: 0 "Drive", 1 "Stop", 2 "Left", 3 "Right".
using MotorAxisFlags = std::array<bool, 4>;
namespace Statics {
void Publish(platform::StateNode& s, std::string_view key, const MotorAxisFlags& v);
}

// Statics: one line each (see core/Statics.h).
#define MOTORSCRIPT_STATICS(X)                                                         \
    X(bool, KeyTurning, false) /* steer with the Left/Right buttons, else the stick */ \
    X(bool, SetOcean, false) /* an ocean exists: water checks run */                   \
    X(bool, ShowOceanHit, false)                                                       \
    X(MotorAxisFlags, AxisInputs, MotorAxisFlags{})

// A motorbike: traffic bikes with a rider, parked bikes and the bike the player rides. It
// rides on two wheel colliders (the front one steered), with throttle and brake ramps, a
// five-gear box whose drag falls gear by gear, the lean shown by the chassis, and it throws
// its rider off in a hard crash.
class MotorScript : public platform::Behaviour {
public:
    BAYSIDE_STATICS(MotorScript, MOTORSCRIPT_STATICS)

    // ---- Scene ----
    platform::Ref<platform::Transform> Player;           // the player character
    platform::Ref<platform::Transform> CameraTransform;  // the game camera
    platform::Ref<platform::Transform> WheelF, WheelR;   // wheel meshes
    platform::Ref<platform::BoxCollider> PlayerCollider, NPCCollider, MotorCollider;
    platform::Ref<platform::WheelCollider> ColliderF, ColliderR;
    platform::Ref<platform::RigidBody> rigid;
    platform::Ref<platform::Transform> COM;      // centre-of-mass marker
    platform::Ref<platform::Transform> Chassis;  // the drawn bike; leans in turns
    platform::Ref<platform::SceneObject> NPC;    // a traffic bike's rider
    platform::Ref<platform::SceneObject> Explosion, Fire1, Fire2;
    platform::Ref<platform::SceneObject> HitSoundsObject;  // a template object with a source
    platform::Ref<SeekSteer> SteerScript;
    platform::Ref<EnterTextScript> EnterText;
    platform::Ref<platform::Text> MPHText;
    std::shared_ptr<platform::Material> ExplosionMaterial;
    std::vector<std::shared_ptr<platform::Material>> Materials;  // paints, one chosen at start

    // ---- Tuning (per bike) ----
    float ForceMultiplier = 160;  // N*m of motor torque per unit of throttle
    float RotateValue = 4;        // lean straightening, per second
    float SteerValue = 8;         // degrees of front steer at full input: a 10 m circle
    float StopTorque = 400;       // N*m of brake
    float COMValue = 30;          // lean (degrees) at which the centre of mass is fully lowered
    // Up-shift speed values (5 x m/s) for gears 0 to 4.
    // Each below what the gear's drag lets the bike reach (41, 66, 133, 222 for gears 0 to 3).
    std::vector<int> GearShiftVelocities{35, 55, 95, 125, 150};
    bool CanDestroy = false;      // traffic bikes go once out of sight
    float OceanPosY = 2.75f;
    float BuoyancyForce = 0.6f;
    float ChassisRotation = 0;    // the chassis' heading in the bike's frame

    // ---- Sounds ----
    platform::AudioClipPtr Audio, GearAudio, SkidSound;
    std::array<platform::AudioClipPtr, 3> HitSounds;  // light, medium, hard
    platform::Ref<platform::AudioSource> MotorAudio, GearShiftAudio, SkidAudio;
    bool SetThudSound = false;
    bool LerpEngineAudio = false;

    // ---- State ----
    float Velocity = 0;  // speed value = 5 x |velocity|; the vehicle camera reads it
    float SteerMultiplier = 1;
    bool ExitMotor = false;  // dismount braking
    int CurrentGear = 0;
    bool StartGearShiftTimer = false;
    float GearShiftTimer = 0.15f;
    bool KeyInputs = false;
    float InputV = 0, InputH = 0;
    int MPHUpdateInt = -1;
    bool PlayerMotor = false;
    bool DidExit = false;
    bool StartEnterAnimatorTimer = false;
    float EnterAnimatorTimer = 0.5f;
    bool DidInitialize = false, DidInitializeAudio = false;
    int Totals = 100;
    bool DidExplode = false;
    bool SetFire1 = false, SetFire2 = false;
    float Fire2Timer = 3;
    float DestroyTimer = 5;
    bool StartDriveTimer = false;
    float DriveTimer = 1;
    bool Spawned = false;
    float MotorAnimationFloat = 0;
    bool SetAirRotation = false;
    int RigidVelocity = 7;
    float Lean = 0;  // degrees the chassis leans into the turn (negative: to the right)
    // Water.
    bool DidHitOcean = false, DidSpawnHits = false, CalculateBuoyancy = false, CalculateDrag = false;
    float OceanHitTimer = 0.4f, CalculateBuoyancyTimer = 0.5f, Drag = 0;
    bool ShowSpray = false, ShowSplash = false;
    bool DidThrowRider = false;

    bool SetEnterRotation() const { return setEnterRotation_; }
    void SetSetEnterRotation(bool v) { setEnterRotation_ = v; }

    // ---- Operations ----
    void OnEnterMotor();
    void CalculateEnterRotation();
    void SetExitMotor();
    void OnExitMotor();
    void ResetWheels();
    void OnSetTotals(int damage);
    void OnNPCExitMotor(bool shot = false);
    float RigidDrag() const;
    bool CanDestroyVehicle(int distance) const;
    void Detonate();
    void OnEnterOcean();
    // A hard hit while the player rides: thrown forward over the bars.
    void OnHitObject(platform::Vector3 direction, float force);
    void OnNPCHitObject(platform::Vector3 direction, float force);
    // Which hit sound a contact of `force` plays: -1 the thud, else 0 light, 1 medium, 2 hard.
    static int HitSoundIndex(float force);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const platform::Collision& c) override;
    void OnCollisionStay(const platform::Collision& c) override;

    // A parked bike a person leans on or walks into stays put, as a parked car on its brakes
    // does: held in place until no one has touched it for this long.
    static constexpr float kHoldSeconds = 0.25f;
    bool HeldByPerson() const { return holdTimer_ > 0; }

private:
    NPCScript* RiderScript() const;
    bool Parked() const;
    void HoldIfPerson(const platform::Collision& c);
    void ParkedHold(float dt);
    void PlayerSetUp();
    void AudioSetUp();
    void RideStep(float dt);
    void Inputs(float dt);
    void Gears();
    void EngineAndSkid(float dt);
    void AirLevelling(float dt);
    void SpinWheels(float dt);
    void UpdateLean(float dt);
    void GetOceanHit(float dt);
    void AnyBikeStep(float dt);
    void EnableFires();
    void PlayHitSound(float force);
    void PlayThud();
    void SetRiddenColliders(bool ridden);
    void ReleaseBody();
    bool setEnterRotation_ = false;
    float spin_ = 0;
    float comRestY_ = -1e6f;  // the marker's height at rest, less the lerp's 0.06
    float holdTimer_ = 0;
    bool holding_ = false;
};
