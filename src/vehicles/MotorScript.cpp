/*
 * Runs a motorbike while it is parked, driven by an NPC, ridden by the player, sinking or wrecked.
 * FixedUpdate is the hub: RideStep while PlayerMotor is set, then the hold for parked bikes, then
 * the timers for removal, driver start and fire. In RideStep the buttons become InputV and InputH,
 * these drive the wheels, and the resulting speed sets gears, drag and sound. OnEnterMotor
 * prepares the body for a rider; SetExitMotor asks for a stop, and OnExitMotor hands the bike back
 * once it stands. Contacts may throw the rider, while damage passes from OnSetTotals through the
 * fires to Detonate.
 */
#include "vehicles/MotorScript.h"

#include <cmath>
#include <string>

#include "core/GUIControls.h"
#include "missions/EnterTextScript.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/StateNode.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "player/CameraOrbit.h"
#include "player/ControlScript.h"
#include "player/ThirdPersonCharacter.h"
#include "vehicles/CarEnterExit.h"
#include "vehicles/VehicleCamera.h"
#include "world/CarSpawnScript.h"
#include "world/CharacterAnimation.h"
#include "world/CharacterScript.h"
#include "world/NPCAnimator.h"
#include "world/NPCScript.h"
#include "world/SeekSteer.h"

using platform::Mathf;
using platform::Quaternion;
using platform::SceneObject;
using platform::Transform;
using platform::Vector3;

namespace Statics {
// Stores the names of the held buttons in index order, so flags 0 and 3 become "Drive" and
// "Right".
void Publish(platform::StateNode& s, std::string_view key, const MotorAxisFlags& v) {
    std::vector<std::string> held;
    static const char* names[4] = {"Drive", "Stop", "Left", "Right"};
    for (size_t i = 0; i < 4; ++i)
        if (v[i]) held.emplace_back(names[i]);
    s.Set(key, held);
}
}  // namespace Statics

namespace {

constexpr int kBushes = 13;       // ridden through: no contact counts
constexpr int kPedestrians = 10;  // people do not throw the player off
constexpr int kPlayerCharacter = 12;
constexpr int kRoughGround = 18;
constexpr int kWater = 31;
constexpr int kLeftRider = 23;
constexpr float kRiddenMass = 150, kParkedMass = 15;

// Roll and pitch read in (-180, 180].
float Signed(float a) { return Mathf::DeltaAngle(0, a); }

// Moves toward 0 by `rate`, snapping inside (-0.1, 0.1).
float Relax(float v, float rate) {
    // At a rate of 0.14, 0.2 becomes 0.06 and is then snapped to 0; a full 1 is gone in seven
    // steps.
    v = Mathf::MoveTowards(v, 0, rate);
    return (v > -0.1f && v < 0.1f) ? 0 : v;
}

}  // namespace

void MotorScript::Awake() {
    if (!rigid) rigid = gameObject().GetComponent<platform::RigidBody>();
}

void MotorScript::Start() {
    CurrentGear = 0;
    GearShiftTimer = 0.15f;
    if (HitSoundsObject)
        if (auto* a = HitSoundsObject->GetComponent<platform::AudioSource>()) a->SetEnabled(false);
    NPCScript* rider = gameObject().GetComponentInChildren<NPCScript>(true);
    // A bike without a rider at the start counts as Spawned. AnyBikeStep reads this at removal, so
    // that such a bike does not lower a traffic count it never raised.
    Spawned = rider == nullptr;
    // The rider's script may name another object as the person; failing that, the object carrying
    // the script is used.
    if (rider && !NPC) NPC = rider->NPC ? rider->NPC.get() : &rider->gameObject();
    if (!SteerScript) SteerScript = gameObject().GetComponent<SeekSteer>();
    Fire2Timer = 3;
    if (Transform* e = transform().Find("EngineAudio")) {
        MotorAudio = e->gameObject().GetComponent<platform::AudioSource>();
        if (MotorAudio && Audio) {
            MotorAudio->SetClip(Audio);
            MotorAudio->SetLoop(true);
            MotorAudio->Play();
        }
    }
    // Paint: a second material of the chassis and wheels.
    if (!Materials.empty()) {
        const auto& paint = Materials[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(Materials.size())))];
        for (auto* r : gameObject().GetComponentsInChildren<platform::MeshRenderer>(true)) {
            // The list is fetched, changed and set back. Renderers with a single material have no
            // paint slot and keep what they have.
            auto mats = r->sharedMaterials();
            if (mats.size() >= 2) {
                mats[1] = paint;
                r->SetSharedMaterials(mats);
            }
        }
    }
}

void MotorScript::OnEnable() {
    StartEnterAnimatorTimer = false;
    EnterAnimatorTimer = 0.5f;
    // Cleared so that the next RideStep runs PlayerSetUp again, should the player mount after this
    // call.
    DidInitialize = false;
    PlayerSetUp();
    if (rigid) rigid->SetMaxAngularVelocity(7);
    RigidVelocity = 7;
}

void MotorScript::PlayerSetUp() {
    if (!PlayerMotor) return;
    if (!MPHText)
        if (SceneObject* t = scene().Find("MPHText")) MPHText = t->GetComponent<platform::Text>();
    if (MPHText) MPHText->text = "0 mph";
    // Matches the "0 mph" just written; RideStep rewrites the text when the whole number differs
    // from this one.
    MPHUpdateInt = 0;
    if (ColliderF) ColliderF->SetBrakeTorque(0);
}

// Builds the two sound sources on the first ride, so a bike that is not ridden carries none. The
// guard keeps a second ride from adding another pair.
void MotorScript::AudioSetUp() {
    if (DidInitializeAudio) return;
    DidInitializeAudio = true;
    SceneObject& g = scene().CreateObject("GearShiftAudio", &transform());
    auto* gear = g.AddComponent<platform::AudioSource>();
    gear->SetVolume(0.3f);
    gear->SetPitch(1.7f);
    gear->SetSpatialBlend(0);
    GearShiftAudio = gear;
    SceneObject& k = scene().CreateObject("SkidAudio", &transform());
    auto* skid = k.AddComponent<platform::AudioSource>();
    skid->SetClip(SkidSound);
    skid->SetVolume(0.4f);
    skid->SetLoop(true);
    skid->SetSpatialBlend(0);
    // Starts switched off; EngineAndSkid turns it on when the rear wheel slides.
    skid->SetEnabled(false);
    SkidAudio = skid;
}

// Higher gears drag less: gear 0 gives 0.75, gear 1 0.5, gear 2 0.25, and from gear 3 on the floor
// of 0.15 holds.
float MotorScript::RigidDrag() const { return Mathf::Max(0.15f, 1.0f - 0.25f * static_cast<float>(CurrentGear + 1)); }

// Says whether the bike can vanish unseen: more than about 66 degrees off the view's centre (a dot
// product below 0.4) and farther away than `distance`. The distance is taken from the player if
// there is one, otherwise from the camera. Without a camera the answer is no.
bool MotorScript::CanDestroyVehicle(int distance) const {
    platform::Camera* cam = platform::Camera::main();
    const Transform* camT = cam ? &cam->transform() : CameraTransform.get();
    if (!camT) return false;
    const Vector3 to = (transform().position() - camT->position()).normalized();
    if (Vector3::Dot(camT->forward(), to) >= 0.4f) return false;
    const Vector3 from = Player ? Player->position() : camT->position();
    return Vector3::Distance(transform().position(), from) > static_cast<float>(distance);
}

// Picks the clip by strength: 150 gives 0, 300 gives 1 and 800 gives 2. The -1 for 100 or less is
// no index; PlayHitSound must catch it and plays a thud instead.
int MotorScript::HitSoundIndex(float force) {
    if (force <= 100) return -1;
    if (force > 200 && force < 500) return 1;
    if (force > 500) return 2;
    return 0;
}

// ---- Physics step ----

void MotorScript::FixedUpdate() {
    const float dt = platform::Time::fixedDeltaTime();
    // Comes first because it can end the ride, and the two calls below must see the new
    // PlayerMotor. AnyBikeStep comes last because it can destroy the bike.
    if (PlayerMotor && rigid) RideStep(dt);
    ParkedHold(dt);
    AnyBikeStep(dt);
}

// Nobody rides it or drives it: a free body resting where it was left.
bool MotorScript::Parked() const {
    if (PlayerMotor || ExitMotor || !rigid || rigid->isKinematic()) return false;
    // A bike whose driver script is active with Drive set belongs to that driver even when its
    // body is not kinematic.
    return !(SteerScript && SteerScript->isActiveAndEnabled() && SteerScript->Drive);
}

namespace {
// People push as hard as they walk, whatever the bike weighs; vehicles and blasts still move it.
bool IsPerson(const SceneObject& o) {
    const int layer = o.layer();
    if (layer == kPedestrians || layer == kPlayerCharacter) return true;
    // Someone on neither of the two layers is still recognised by the components of a character.
    return o.GetComponent<CharacterScript>() || o.GetComponent<ThirdPersonCharacter>() ||
           o.GetComponent<CharacterAnimation>();
}
}  // namespace

void MotorScript::HoldIfPerson(const platform::Collision& c) {
    if (!c.gameObject || !Parked() || !IsPerson(*c.gameObject)) return;
    // Restarted by each contact, first touch or lasting, so the hold outlives the last push by
    // kHoldSeconds.
    holdTimer_ = kHoldSeconds;
}

void MotorScript::OnCollisionStay(const platform::Collision& c) { HoldIfPerson(c); }

// Acts when the wanted hold differs from the one in force, so constraints and velocities are
// written once per change and not in each step.
void MotorScript::ParkedHold(float dt) {
    if (holdTimer_ > 0) holdTimer_ -= dt;
    const bool hold = holdTimer_ > 0 && Parked();
    if (hold == holding_ || !rigid) {
        if (!hold) holdTimer_ = 0;
        return;
    }
    holding_ = hold;
    if (hold) {
        // Still falls under its own weight; only the push along the ground and the tipping go.
        rigid->SetConstraints(platform::RigidbodyConstraints::FreezePositionX |
                              platform::RigidbodyConstraints::FreezePositionZ |
                              platform::RigidbodyConstraints::FreezeRotation);
        // Keeps the fall speed and drops the rest, or the bike would carry on with the push that
        // came before the freeze.
        Vector3 v = rigid->velocity();
        rigid->SetVelocity({0, v.y, 0});
        rigid->SetAngularVelocity({});
    } else {
        holdTimer_ = 0;
        // If the hold ended because someone mounted, OnEnterMotor has already set the rider's
        // constraints, and clearing them here would let the bike fall over.
        if (Parked()) rigid->SetConstraints(platform::RigidbodyConstraints::None);
    }
}

void MotorScript::RideStep(float dt) {
    // One physics step of a ride; its steps build on each other. Velocity, set below, is the speed
    // times 5, so 20 m/s counts as 100; the gears, the engine pitch, the speed text and the stop
    // test all use that scale.
    platform::RigidBody& rb = *rigid;
    // 1.
    if (!DidInitialize) {
        DidInitialize = true;
        PlayerSetUp();
    }
    AudioSetUp();
    // 2.
    if (!ExitMotor) Inputs(dt);
    // 3.
    Velocity = 5 * rb.velocity().magnitude();
    // 5.
    if (ColliderF) ColliderF->SetMotorTorque(Mathf::Max(InputV, 0.0f) * ForceMultiplier);
    // Only this wheel gets negative torque: the front one is driven for InputV above 0, so
    // reversing pulls from the rear.
    if (ColliderR) ColliderR->SetMotorTorque(InputV * ForceMultiplier);
    // 6.
    SteerMultiplier = Velocity > 90 ? 1.5f : 1.0f;
    // Above 90, which is 18 m/s, the same input steers half as far again.
    if (ColliderF) ColliderF->SetSteerAngle(SteerMultiplier * InputH * SteerValue);
    // 7. The body's own roll: straightened unless the rider steers against it.
    const float roll = Signed(transform().eulerAngles().z);
    // With roll 8 and InputH 1 the roll is eased out; with InputH -1 it is left alone. Without
    // steering it is eased out from either side.
    if (InputH == 0 || (roll > 0) == (InputH > 0)) {
        const Vector3 e = transform().eulerAngles();
        // Easing alone would approach 0 without reaching it, so the last 0.2 degrees go in one
        // step.
        if (std::fabs(roll) > 0.2f)
            transform().SetEulerAngles({e.x, e.y, Mathf::Lerp(roll, 0, dt * RotateValue)});
        else if (roll != 0)
            transform().SetEulerAngles({e.x, e.y, 0});
    }
    // 4. and the lean the rider shows.
    UpdateLean(dt);
    // 8. Leaning lowers the centre of mass.
    if (COM) {
        // Down by up to 0.3 m from where the marker rests (this bike's origin is on the ground).
        if (comRestY_ < -1e5f) comRestY_ = COM->localPosition().y - 0.06f;
        // comRestY_ is taken once, before the marker moves; read again later it would include the
        // shift and the marker would drift.
        Vector3 c = COM->localPosition();
        // Upright adds 0.06 and so gives back the marker's resting height. At a lean of COMValue
        // it subtracts 0.24, which is 0.3 lower.
        c.y = comRestY_ + Mathf::Lerp(0.06f, -0.24f, std::fabs(Lean) / COMValue);
        COM->SetLocalPosition(c);
        rb.SetCenterOfMass(COM->localPosition());
    }
    // 9.
    if (!StartGearShiftTimer && !CalculateDrag) {
        // Skipped during a gear shift and in water, as both set a drag of their own that this
        // would overwrite. Rolling free, the bike slows through drag 2 with the brake off.
        if (InputV == 0) {
            rb.SetDrag(2);
            if (ColliderR) ColliderR->SetBrakeTorque(0);
        } else if (InputV > 0) {
            rb.SetDrag(RigidDrag());
        } else if (transform().InverseTransformDirection(rb.velocity()).z > 0) {
            // Stop held while still moving forward brakes. Once the forward speed is gone the
            // branch below frees the brake, and the negative InputV backs the bike up.
            if (ColliderR) ColliderR->SetBrakeTorque(StopTorque);
            rb.SetDrag(2);
        } else {
            if (ColliderR) ColliderR->SetBrakeTorque(0);
            rb.SetDrag(1.5f);
        }
        // Throttle after braking needs this: the InputV > 0 branch sets the drag alone and would
        // leave the rear brake on.
        if (InputV >= 0 && ColliderR && !ExitMotor) ColliderR->SetBrakeTorque(0);
    }
    // 10. Dismount braking.
    if (ExitMotor) {
        // Inputs is not called while ExitMotor is set, so the rider can no longer steer or
        // accelerate. The rear wheel brakes fully and the front with a third.
        rb.SetDrag(2);
        if (ColliderR) ColliderR->SetBrakeTorque(StopTorque);
        if (ColliderF) {
            ColliderF->SetSteerAngle(0);
            ColliderF->SetBrakeTorque(StopTorque / 3);
        }
        // Pressed down at the rear wheel, which helps the tyre that brakes hardest to keep its
        // grip.
        if (ColliderR) rb.AddForceAtPosition(Vector3(0, -900, 0), ColliderR->transform().position());
        // On the scaled speed, so this means slower than 0.2 m/s.
        if (Velocity < 1) {
            ExitMotor = false;
            if (GUIControls* hub = GUIControls::Find()) hub->OnExitMotorStop();
            ResetWheels();
            rb.SetVelocity({});
            OnExitMotor();
            // Leaves before the later steps, which would write riding values over the parked state
            // OnExitMotor has just set.
            return;
        }
    }
    // 11.
    const int mph = static_cast<int>(Velocity);
    if (MPHText && mph != MPHUpdateInt) {
        MPHUpdateInt = mph;
        MPHText->text = std::to_string(mph) + " mph";
    }
    // 12.
    if (StartEnterAnimatorTimer) {
        // Half a second after mounting, the player's Animator and CarEnterExit go off.
        // OnExitMotor, OnEnterOcean and OnHitObject turn both on again.
        EnterAnimatorTimer -= dt;
        if (EnterAnimatorTimer <= 0) {
            StartEnterAnimatorTimer = false;
            if (Player) {
                if (auto* a = Player->gameObject().GetComponent<platform::Animator>()) a->SetEnabled(false);
                if (auto* ce = Player->gameObject().GetComponent<CarEnterExit>()) ce->SetEnabled(false);
            }
        }
    }
    // 13.
    if (ShowOceanHit && SetOcean) GetOceanHit(dt);
    if (!PlayerMotor) return;  // the ocean took the rider
    // 14.
    SpinWheels(dt);
    // 15.
    Gears();
    // A shift lasts 0.15 s, about eight steps of 0.02 s. Ending it frees the brake Gears applied,
    // and from the next step on the drag follows the throttle again.
    if (StartGearShiftTimer) {
        GearShiftTimer -= dt;
        if (GearShiftTimer <= 0) {
            StartGearShiftTimer = false;
            GearShiftTimer = 0.15f;
            rb.SetDrag(0.2f);
            if (ColliderR) ColliderR->SetBrakeTorque(0);
        }
    }
    // 16.
    EngineAndSkid(dt);
    // 17.
    AirLevelling(dt);
}

// Fills InputV and InputH, both from -1 to 1 for the buttons. A held button moves its value by 5
// per second, so rest to full takes 0.2 s, and letting go relaxes it at 7 per second. Drive wins
// over Stop and Right over Left when both are held.
void MotorScript::Inputs(float dt) {
    if (KeyInputs) {
        InputV = platform::Input::GetAxis("Vertical");
        const float h = platform::Input::GetAxis("Horizontal");
        // Keys are passed on as the Left and Right flags, so that they share the ramp the buttons
        // use below.
        AxisInputs[2] = h < 0;
        AxisInputs[3] = h > 0;
    } else if (AxisInputs[0]) {
        InputV = Mathf::Min(1.0f, InputV + 5 * dt);
    } else if (AxisInputs[1]) {
        InputV = Mathf::Max(-1.0f, InputV - 5 * dt);
    } else {
        InputV = Relax(InputV, 7 * dt);
    }
    if (KeyTurning || KeyInputs) {
        if (AxisInputs[3])
            InputH = Mathf::Min(1.0f, InputH + 5 * dt);
        else if (AxisInputs[2])
            InputH = Mathf::Max(-1.0f, InputH - 5 * dt);
        else
            InputH = Relax(InputH, 7 * dt);
    } else {
        // Neither key option is on: the steering comes straight from ControlScript, without a
        // ramp.
        InputH = ControlScript::InputX;
    }
}

void MotorScript::UpdateLean(float dt) {
    // The lean a rider takes for the turn being ridden: tan(lean) = v * yaw rate / g.
    float target = 0;
    // In the air there is no turn to lean into, so the target stays 0 and the rider comes upright.
    if (rigid && ColliderR && ColliderR->isGrounded()) {
        const float forward = transform().InverseTransformDirection(rigid->velocity()).z;
        const float yawRate = rigid->angularVelocity().y;  // rad/s, positive turning right
        // At 15 m/s and 0.5 rad/s, 7.5 / 9.81 = 0.76, a lean of 37 degrees. The minus makes a
        // right turn lean through a negative z angle.
        target = -std::atan(forward * yawRate / 9.81f) * Mathf::Rad2Deg;
        target = Mathf::Clamp(target, -45.0f, 45.0f);
    }
    // Closes 12% of the gap in a 0.02 s step, so a jump in yaw rate does not jerk the chassis.
    Lean = Mathf::Lerp(Lean, target, dt * 6);
    if (Chassis) {
        // Nose up a little under throttle and while a gear goes in.
        const float pitch = Mathf::Lerp(0, -5, InputV + (StartGearShiftTimer ? GearShiftTimer : 0));
        // Leans the Chassis alone, not the body that the physics moves. The ChassisRotation turn
        // stands first, so pitch and lean act about the turned axes.
        Chassis->SetLocalRotation(Quaternion::Euler(0, ChassisRotation, 0) * Quaternion::Euler(pitch, 0, Lean));
    }
}

void MotorScript::SpinWheels(float dt) {
    const float rpm = ColliderR ? ColliderR->rpm() : 0.0f;
    // One turn per minute is 360 / 60 = 6 degrees per second: 100 rpm adds 12 degrees in 0.02 s.
    spin_ += rpm * 6 * dt;  // degrees
    if (spin_ > 360) spin_ = std::fmod(spin_, 360.0f);
    // A wheel rolling backwards wraps from the other end: -10 becomes 350.
    if (spin_ < 0) spin_ = 360 + std::fmod(spin_, 360.0f);
    const float steer = ColliderF ? ColliderF->steerAngle() : 0.0f;
    // Steering is put before the spin, so the wheel turns about the upright axis and still rolls
    // about its own axle. Both wheels show the rear collider's speed.
    if (WheelF) WheelF->SetLocalRotation(Quaternion::Euler(0, steer, 0) * Quaternion::Euler(spin_, 0, 0));
    if (WheelR) WheelR->SetLocalRotation(Quaternion::Euler(spin_, 0, 0));
}

void MotorScript::Gears() {
    // No shifting while the front wheel stands or turns backwards.
    if (!ColliderF || ColliderF->rpm() <= 0 || GearShiftVelocities.empty()) return;
    // The speed at which gear g is left upwards. Gears past the end of the table use its last
    // entry, so a short table cannot be overrun.
    const auto entry = [&](int g) {
        return static_cast<float>(GearShiftVelocities[static_cast<size_t>(Mathf::Clamp(g, 0, static_cast<int>(GearShiftVelocities.size()) - 1))]);
    };
    // Shifting down waits for half the speed that shifted up, so the box does not flicker between
    // two gears: with an entry of 40, gear 0 is left above 40 and comes back below 20.
    if (CurrentGear < 5 && Velocity > entry(CurrentGear)) {
        ++CurrentGear;
        LerpEngineAudio = true;
        if (MotorAudio) MotorAudio->SetVolume(0.5f);
        StartGearShiftTimer = true;
        GearShiftTimer = 0.15f;
        // Brake and extra drag make the short dip in pull of a gear change; RideStep lifts them
        // when the timer ends.
        if (ColliderR) ColliderR->SetBrakeTorque(StopTorque);
        if (rigid) rigid->SetDrag(0.75f);
        if (GearShiftAudio && GearAudio) GearShiftAudio->PlayOneShot(GearAudio);
    } else if (CurrentGear >= 1 && !StartGearShiftTimer && Velocity < entry(CurrentGear - 1) / 2) {
        --CurrentGear;
    }
}

void MotorScript::EngineAndSkid(float dt) {
    // The pitch runs from 0.5 at rest to 2 at a Velocity of 115.
    if (MotorAudio) MotorAudio->SetPitch(Velocity / 115 * 1.5f + 0.5f);
    platform::WheelHit hit;
    if (ColliderR && ColliderR->GetGroundHit(hit)) {
        const float slip = std::fabs(hit.sidewaysSlip);
        if (SkidAudio) {
            SkidAudio->SetVolume(Mathf::Lerp(0.3f, 0.9f, slip / 0.1f));
            const bool skid = slip > 0.117f;
            // Starts the loop on crossing the limit alone; calling Play in each sliding step would
            // restart the clip.
            if (skid && !SkidAudio->enabled()) {
                SkidAudio->SetEnabled(true);
                SkidAudio->Play();
            } else if (!skid && SkidAudio->enabled()) {
                SkidAudio->SetEnabled(false);
            }
        }
        // Set while the rear wheel is off the ground, so the first step back on it gives one
        // landing thud.
        if (SetThudSound) {
            SetThudSound = false;
            PlayThud();
        }
    } else if (ColliderR) {
        SetThudSound = true;
        // Replaces the drag chosen earlier in the step, so letting go of the throttle in a jump
        // does not slow the flight.
        if (rigid) rigid->SetDrag(RigidDrag());
    }
    if (LerpEngineAudio && MotorAudio) {
        // Brings the engine back from the 0.5 of a gear shift at 0.7 per second, so it is at full
        // volume after about 0.65 s.
        const float v = MotorAudio->volume() + 0.7f * dt;
        if (v >= 0.95f) {
            MotorAudio->SetVolume(1);
            LerpEngineAudio = false;
        } else {
            MotorAudio->SetVolume(v);
        }
    }
}

void MotorScript::AirLevelling(float dt) {
    if (!rigid || !ColliderF) return;
    if (ColliderF->isGrounded()) {
        rigid->SetMaxAngularVelocity(7);
        RigidVelocity = 7;
        SetAirRotation = false;
        return;
    }
    // A limit of 0 keeps the physics from tumbling the bike in the air; the pitch is corrected by
    // hand below until the front wheel lands.
    rigid->SetMaxAngularVelocity(0);
    RigidVelocity = 0;
    const Vector3 e = transform().eulerAngles();
    const float pitch = Signed(e.x);
    // Two limits keep it from switching to and fro: correction starts beyond 10 degrees and runs
    // until 0.5. A step of 0.02 s takes 2% off, so 20 becomes 19.6.
    if (std::fabs(pitch) > 10) SetAirRotation = true;
    if (SetAirRotation) {
        if (std::fabs(pitch) > 0.5f)
            transform().SetEulerAngles({Mathf::Lerp(pitch, 0, dt), e.y, e.z});
        else
            SetAirRotation = false;
    }
}

void MotorScript::GetOceanHit(float dt) {
    // The ray is cast every 0.4 s and the spray and splash flags hold its answer in between.
    OceanHitTimer -= dt;
    if (OceanHitTimer <= 0) {
        OceanHitTimer = 0.4f;
        ShowSpray = ShowSplash = false;
        const Vector3 from = ColliderR ? ColliderR->transform().position() : transform().position();
        platform::RaycastHit hit;
        // Triggers are included, so a water surface that is one can be hit.
        if (platform::Physics::Raycast(from, Vector3(0, -1, 0), hit, 5, platform::Physics::AllLayers,
                                       platform::QueryTriggerInteraction::Collide)) {
            const int layer = hit.collider ? hit.collider->gameObject().layer() : 0;
            if (layer == kRoughGround && hit.distance < 0.5f) ShowSpray = true;
            if (layer == kWater) {
                CalculateDrag = true;
                ShowSplash = true;
            }
        }
    }
    // The depth is judged every half second on its own timer; in between, the force below follows
    // the current height under the last answer.
    CalculateBuoyancyTimer -= dt;
    if (CalculateBuoyancyTimer <= 0) {
        CalculateBuoyancyTimer = 0.5f;
        CalculateBuoyancy = OceanPosY - transform().position().y > 0.2f;
    }
    if (!CalculateBuoyancy || !rigid) return;
    const float height = transform().position().y;
    const float b = (OceanPosY - height) * BuoyancyForce;
    if (b > 0) rigid->AddForce(Vector3(0, b * 9.81f * dt, 0), platform::ForceMode::Acceleration);
    if (height < 4) CalculateDrag = true;
    if (CalculateDrag) {
        // Dividing by BuoyancyForce gives the depth back, so 0.5 below OceanPosY makes a drag of
        // 2.5.
        Drag = b / BuoyancyForce * 5;
        rigid->SetDrag(Drag);
    }
    // Ends the ride. It clears PlayerMotor, without which RideStep does not run, so it is not
    // repeated on the way down.
    if (height < 3.3f) OnEnterOcean();
}

void MotorScript::AnyBikeStep(float dt) {
    // Tried every 5 seconds until it succeeds. A wreck may go from 10 away, a whole bike from 24,
    // and one the player rides stays.
    if (CanDestroy) {
        DestroyTimer -= dt;
        if (DestroyTimer <= 0) {
            DestroyTimer = 5;
            if (!PlayerMotor && CanDestroyVehicle(DidExplode ? 10 : 24)) {
                // The driver raised the count when it started: it lowers it, once.
                if (SteerScript) SteerScript->ReleaseCount();
                else if (!Spawned && CarSpawnScript::TotalCars > 0) CarSpawnScript::TotalCars -= 1;
                platform::Destroy(&gameObject());
                // The bike is on its way out: its driver must not be started nor its fire go off
                // after this.
                return;
            }
        }
    }
    if (StartDriveTimer) {
        DriveTimer -= dt;
        if (DriveTimer <= 0) {
            if (SteerScript && SteerScript->TotalCollisions == 1) {
                DriveTimer = 1;  // still blocked: look again in a second
            } else {
                StartDriveTimer = false;
                // The body stays kinematic: its driver moves it.
                if (SteerScript) {
                    if (SteerScript->Wheels) SteerScript->Wheels->SetEnabled(true);
                    SteerScript->CanDrive = true;
                }
            }
        }
    }
    // The fuse EnableFires lit with the second fire: 3 s later the bike blows up, however much of
    // Totals is left.
    if (SetFire2 && !DidExplode) {
        Fire2Timer -= dt;
        if (Fire2Timer <= 0) {
            Detonate();
            Totals = 0;
        }
    }
}

// ---- Mount and dismount ----

void MotorScript::SetRiddenColliders(bool ridden) {
    // The two states are exact opposites. Ridden uses the wheels, the first child's box and
    // PlayerCollider; parked uses MotorCollider and the MotorArea box. The first child is found by
    // position, so reordering the children changes which box is switched.
    if (MotorCollider) MotorCollider->SetEnabled(!ridden);
    if (ColliderF) ColliderF->SetEnabled(ridden);
    if (ColliderR) ColliderR->SetEnabled(ridden);
    if (transform().childCount() > 0)
        if (auto* box = transform().GetChild(0)->gameObject().GetComponent<platform::BoxCollider>()) box->SetEnabled(ridden);
    if (PlayerCollider) PlayerCollider->SetEnabled(ridden);
    if (Transform* area = transform().Find("MotorArea"))
        if (auto* box = area->gameObject().GetComponent<platform::BoxCollider>()) box->SetEnabled(!ridden);
}

void MotorScript::OnEnterMotor() {
    // Walking input still held at this moment must not carry over into the ride.
    ControlScript::Input = {};
    if (rigid) {
        // A bike taken from traffic is kinematic, and wheel torque would not move it.
        rigid->SetIsKinematic(false);
        rigid->SetInterpolation(platform::RigidbodyInterpolation::Interpolate);
        // The roll is held here because RideStep straightens it itself and UpdateLean shows the
        // lean on the Chassis.
        rigid->SetConstraints(platform::RigidbodyConstraints::FreezeRotationZ);
        rigid->SetMass(kRiddenMass);
        rigid->SetDrag(2);
    }
    if (EnterText) EnterText->SetEnabled(true);
    SetRiddenColliders(true);
    StartEnterAnimatorTimer = true;
    EnterAnimatorTimer = 0.5f;
    if (NPC) {
        if (NPCScript* npc = RiderScript()) npc->SetEnabled(false);
        if (NPCCollider) NPCCollider->SetEnabled(false);
    }
    if (MotorAudio) {
        MotorAudio->SetVolume(1);
        MotorAudio->SetPriority(0);
        MotorAudio->SetSpatialBlend(0);
    }
    // Hung on the Chassis, the player leans and pitches with it. PlayerMotor is left to the
    // caller, and RideStep stands still until it is true.
    if (Player) Player->SetParent(Chassis ? Chassis.get() : &transform(), true);
    ExitMotor = false;
    CurrentGear = 0;
    InputV = InputH = 0;
}

// Sets the bike upright with its heading kept, 0.4 higher so that it does not start inside the
// ground. Later calls return at the guard.
void MotorScript::CalculateEnterRotation() {
    if (setEnterRotation_) return;
    setEnterRotation_ = true;
    const Vector3 p = transform().position();
    transform().SetPositionAndRotation(p + Vector3(0, 0.4f, 0), Quaternion::Euler(0, transform().eulerAngles().y, 0));
    if (rigid) {
        rigid->SetVelocity({});
        rigid->SetAngularVelocity({});
    }
    // Hands the moved transform to the physics at once, before the hub acts on it.
    platform::Physics::SyncTransforms();
    if (GUIControls* hub = GUIControls::Find()) hub->OnSetMotorRotation();
}

// Merely a request: RideStep brakes from here on and calls OnExitMotor once the bike has stopped.
void MotorScript::SetExitMotor() { ExitMotor = true; }

void MotorScript::ResetWheels() {
    if (ColliderF) ColliderF->SetSteerAngle(0);
    for (platform::WheelCollider* w : {ColliderF.get(), ColliderR.get()})
        if (w) w->SetMotorTorque(0);
    // The rear brake stays on, so the wheels are left braked and without drive.
    if (ColliderR) ColliderR->SetBrakeTorque(StopTorque);
}

// No rider any more: input cleared, the body back to its parked weight and free to fall.
void MotorScript::ReleaseBody() {
    ControlScript::Input = {};
    if (rigid) {
        rigid->SetInterpolation(platform::RigidbodyInterpolation::None);
        // With the roll free again a bike without a rider can tip over.
        rigid->SetConstraints(platform::RigidbodyConstraints::None);
        rigid->SetMass(kParkedMass);
        rigid->SetDrag(5);
    }
    if (EnterText) EnterText->SetEnabled(false);
    SetRiddenColliders(false);
}

void MotorScript::OnExitMotor() {
    ReleaseBody();
    if (GUIControls* hub = GUIControls::Find()) hub->ResetInputs();
    ResetWheels();
    if (Player) {
        if (auto* a = Player->gameObject().GetComponent<platform::Animator>()) a->SetEnabled(true);
        if (auto* ce = Player->gameObject().GetComponent<CarEnterExit>()) ce->SetEnabled(true);
    }
    if (MotorAudio) {
        MotorAudio->SetPitch(0.7f);
        MotorAudio->SetSpatialBlend(1);
    }
    if (SkidAudio) SkidAudio->SetEnabled(false);
    // From here RideStep no longer runs, and Parked can become true.
    PlayerMotor = false;
    InputV = InputH = 0;
    // The flags are shared by all bikes; one left on would drive the next bike mounted.
    AxisInputs = {};
    Lean = 0;
    // Takes off lean and pitch but keeps the fixed turn of the model.
    if (Chassis) Chassis->SetLocalRotation(Quaternion::Euler(0, ChassisRotation, 0));
}

void MotorScript::OnEnterOcean() {
    // Has to come before the MotorArea box is switched off: it ends in SetRiddenColliders(false),
    // which switches that box on.
    ReleaseBody();
    // The sinking bike cannot be taken again.
    if (Transform* area = transform().Find("MotorArea"))
        if (auto* box = area->gameObject().GetComponent<platform::BoxCollider>()) box->SetEnabled(false);
    if (GUIControls* hub = GUIControls::Find()) hub->ResetInputs();
    ResetWheels();
    if (Player) {
        if (auto* a = Player->gameObject().GetComponent<platform::Animator>()) {
            a->SetEnabled(true);
            a->SetBool("Swimming", true);
        }
        if (auto* ce = Player->gameObject().GetComponent<CarEnterExit>()) ce->SetEnabled(true);
    }
    PlayerMotor = false;
    if (GUIControls* hub = GUIControls::Find()) hub->ExitMotor1();
    CarEnterExit::EnterMotor = false;
}

// ---- Damage ----

void MotorScript::OnSetTotals(int damage) {
    Totals -= damage;
    // Comes before the explosion test, so a blow that takes Totals to 0 lights the fires and
    // Detonate puts them out in the same call.
    EnableFires();
    if (Totals <= 0 && !DidExplode) Detonate();
}

void MotorScript::EnableFires() {
    if (DidExplode) return;
    // The two limits are tested separately, so one blow from 50 to 20 lights both fires. The flags
    // keep later damage from restarting the fuse.
    if (Totals <= 40 && !SetFire1) {
        SetFire1 = true;
        if (Fire1) Fire1->SetActive(true);
    }
    if (Totals <= 24 && !SetFire2) {
        SetFire2 = true;
        Fire2Timer = 3;
        if (Fire2) Fire2->SetActive(true);
    }
}

void MotorScript::Detonate() {
    if (Explosion) Explosion->SetActive(true);
    if (ExplosionMaterial)
        for (auto* r : gameObject().GetComponentsInChildren<platform::MeshRenderer>(true))
            if (r->sharedMaterials().size() > 1) r->SetSharedMaterials({ExplosionMaterial, ExplosionMaterial});
    // Set for good: further damage, contacts and the fuse all check it, so the bike explodes once.
    DidExplode = true;
    if (Fire1) Fire1->SetActive(false);
    if (Fire2) Fire2->SetActive(false);
    SetFire2 = false;
    if (rigid) {
        rigid->SetDrag(2);
        rigid->SetIsKinematic(false);  // a wreck rides no further: it lies where it burnt
    }
    if (SteerScript) SteerScript->SetEnabled(false);
    // The removal countdown keeps running (it lives in this behaviour's step), so an exploded
    // bike still goes once out of sight and frees its place in the traffic count.
    if (!CanDestroy) SetEnabled(false);
}

// ---- Contacts ----

void MotorScript::OnCollisionEnter(const platform::Collision& c) {
    HoldIfPerson(c);
    // Layer 0 stands in when the contact names no object, so it counts as an ordinary hit.
    const int layer = c.gameObject ? c.gameObject->layer() : 0;
    if (layer == kBushes) return;
    const float force = c.impulse.magnitude();
    if (SteerScript) SteerScript->SetRotate = true;
    // Contacts can still be reported to a disabled behaviour, so this is tested here.
    if (!enabled() || DidExplode) return;
    if (PlayerMotor) {
        if (layer == kPedestrians) return;
        PlayHitSound(force);
        // The player needs a harder hit than an NPC rider, who falls off above 400. On the ridden
        // 150 kg, 1000 is a change of speed of about 6.7 m/s.
        if (force > 1000) OnHitObject(transform().forward(), force);
    } else if (NPC && !DidExit && !DidThrowRider && layer != kPedestrians && force > 400) {
        OnNPCHitObject(transform().forward(), force);
    }
}

void MotorScript::PlayHitSound(float force) {
    const int i = HitSoundIndex(force);
    if (i < 0) {
        PlayThud();
        return;
    }
    const auto& clip = HitSounds[static_cast<size_t>(i)];
    if (!clip) return;
    // A separate object lets the sound finish even if the bike is removed meanwhile.
    SceneObject& o = scene().CreateObject("HitSound");
    o.transform().SetPosition(transform().position());
    auto* a = o.AddComponent<platform::AudioSource>();
    a->SetClip(clip);
    a->SetSpatialBlend(1);
    a->Play();
    platform::Destroy(&o, 2);
}

void MotorScript::OnHitObject(Vector3 direction, float force) {
    if (!PlayerMotor) return;
    if (Player) {
        Transform& p = *Player;
        // Detached with the world pose kept, so the player flies off from the seat and no longer
        // follows the bike.
        p.SetParent(nullptr, true);
        if (Transform* ball = p.Find("MotorCollider"))
            if (auto* s = ball->gameObject().GetComponent<platform::SphereCollider>()) s->SetEnabled(true);
        if (auto* body = p.gameObject().GetComponent<platform::RigidBody>()) {
            // Must come before AddForce, since a kinematic body ignores forces.
            body->SetIsKinematic(false);
            body->SetUseGravity(true);
            // A hit of 1500 pushes with 300; from 2500 on the push stays at 500. The 400 upwards
            // is added regardless.
            body->AddForce(direction * Mathf::Clamp(force / 5, 0.0f, 500.0f) + Vector3(0, 400, 0));
        }
        // Stands the player upright and keeps the heading, dropping the lean taken over from the
        // Chassis.
        p.SetRotation(Quaternion::Euler(0, p.eulerAngles().y, 0));
        if (auto* a = p.gameObject().GetComponent<platform::Animator>()) a->SetEnabled(true);
        if (auto* ce = p.gameObject().GetComponent<CarEnterExit>()) ce->SetEnabled(true);
    }
    if (CameraTransform || platform::Camera::main()) {
        Transform* cam = CameraTransform ? CameraTransform.get() : &platform::Camera::main()->transform();
        // The camera changes from following the vehicle to circling the player.
        if (auto* orbit = cam->gameObject().GetComponent<CameraOrbit>()) orbit->SetEnabled(true);
        if (auto* vc = cam->gameObject().GetComponent<VehicleCamera>()) vc->SetEnabled(false);
    }
    CarEnterExit::EnterMotor = false;
    if (GUIControls* hub = GUIControls::Find()) hub->OnMotorHit();
    if (rigid) {
        rigid->AddForce(transform().up() * 1700);
        rigid->AddRelativeTorque(Vector3(0, 0, 100));
        rigid->SetMass(kRiddenMass);
        rigid->SetDrag(3);
    }
    InputV = InputH = 0;
    AxisInputs = {};
}

void MotorScript::OnNPCHitObject(Vector3 direction, float force) {
    if (DidThrowRider || !NPC) return;
    // One throw per bike: further hits while it tumbles must not push the fallen rider again.
    DidThrowRider = true;
    Transform& r = NPC->transform();
    r.SetParent(nullptr, true);
    if (auto* s = NPC->GetComponentInChildren<platform::SphereCollider>(true)) s->SetEnabled(true);
    if (auto* body = NPC->GetComponent<platform::RigidBody>()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->AddForce(direction * Mathf::Clamp(force / 5, 0.0f, 500.0f) + Vector3(0, 400, 0));
    }
    if (auto* a = NPC->GetComponentInChildren<platform::Animator>(true)) {
        a->SetEnabled(true);
        a->SetBool("MotorHit", true);
        a->SetBool("Aiming", true);
    }
    CarEnterExit::EnterMotor = false;
    if (NPCCollider) NPCCollider->SetEnabled(false);
    if (rigid) {
        rigid->SetIsKinematic(false);  // no driver moves it any more
        rigid->SetConstraints(platform::RigidbodyConstraints::None);
        // Tips the bike over sideways, which works because the constraints were cleared above.
        rigid->AddRelativeTorque(Vector3(0, 0, 1500));
        rigid->SetMass(kRiddenMass);
        rigid->SetDrag(0.1f);
    }
    if (SteerScript) SteerScript->SetEnabled(false);
    if (auto* anim = NPC->GetComponent<NPCAnimator>()) anim->SetEnabled(true);
    // Opens the mounting area, so the player can take the bike the rider lost.
    if (Transform* area = transform().Find("MotorArea"))
        if (auto* box = area->gameObject().GetComponent<platform::BoxCollider>()) box->SetEnabled(true);
    if (NPCScript* npc = RiderScript()) npc->CanEnterMotor = true;
    NPC->SetLayer(kLeftRider);
}

void MotorScript::OnNPCExitMotor(bool shot) {
    if (!DidExit && NPC) {
        // Also keeps OnCollisionEnter from throwing a rider who has already stepped off.
        DidExit = true;
        if (auto* anim = NPC->GetComponent<NPCAnimator>()) {
            // Its fields are filled in before it is enabled, so its first run knows which vehicle
            // is being left and whether by a shot.
            anim->Vehicle = &gameObject();
            anim->ExitMotor = true;
            anim->Shot = shot;
            anim->SetEnabled(true);
        }
        NPC->transform().SetParent(nullptr, true);
        // It steps off under its own animation, solid and falling only once clear of the bike
        // (NPCAnimator): with no collider on yet, gravity would take it through the road.
        if (auto* body = NPC->GetComponent<platform::RigidBody>()) body->SetIsKinematic(true);
        if (auto* a = NPC->GetComponentInChildren<platform::Animator>(true)) {
            a->SetEnabled(true);
            a->SetBool("ExitMotor", true);
            a->SetBool("Aiming", true);
        }
        if (NPCScript* npc = RiderScript()) {
            npc->CanEnterMotor = true;
            npc->SetEnabled(false);
        }
        if (NPCCollider) NPCCollider->SetEnabled(false);
        CarEnterExit::EnterMotor = false;
        NPC->SetLayer(kLeftRider);
        if (Transform* area = transform().Find("MotorArea"))
            if (auto* box = area->gameObject().GetComponent<platform::BoxCollider>()) box->SetEnabled(true);
    }
    // Outside the block above, so the driver is switched off and the body set even if the rider is
    // already gone.
    if (SteerScript) SteerScript->SetEnabled(false);
    if (rigid) {
        rigid->SetMass(kRiddenMass);
        rigid->SetDrag(0.5f);
    }
}

// The bike's entry flags for its rider: on the bike, or on a rider built with its own.
NPCScript* MotorScript::RiderScript() const {
    if (auto* n = gameObject().GetComponent<NPCScript>()) return n;
    return NPC ? NPC->GetComponent<NPCScript>() : nullptr;
}

// A light knock: the landing after a jump, a touch of the kerb. The bike's EnterTextScript makes
// it; a bike built without one knocks with its own light hit sound.
void MotorScript::PlayThud() {
    if (EnterText) {
        EnterText->CreateSound();
        return;
    }
    if (HitSounds[0] && MotorAudio) MotorAudio->PlayOneShot(HitSounds[0], 0.5f);
}
