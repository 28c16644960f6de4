/*
 * Turns the held flight buttons into lift and torque on the helicopter's body. Update works per
 * frame: it moves rotor_Velocity and the yaw and tilt inputs according to ControlBools, spins the
 * rotor models, launches requested missiles and runs the water checks. FixedUpdate reads those
 * values and applies the lift, the torques and the self-levelling. Contacts and fire clicks leave
 * flags behind for Update to act on. Over the sea GetOceanHit looks for water and hands over to
 * CalculateBuoyancy, which floats the body and, once it is low enough, winds the rotor limits
 * down.
 */
#include "vehicles/HelicopterControls.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/GUIControls.h"
#include "core/SaveKeys.h"
#include "missions/CompleteMissions.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/StateNode.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"

using platform::Mathf;
using platform::Quaternion;
using platform::Vector3;

namespace Statics {
void Publish(platform::StateNode& s, std::string_view key, const HelicopterControlBools& v) {
    std::vector<std::string> on;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i]) on.push_back(std::to_string(i));
    s.Set(key, on);
}
}  // namespace Statics

namespace {
constexpr int kWaterLayer = 31;
constexpr float kGravity = 9.81f;
constexpr float kSlowDownHeight = 90;  // above it the lift uses 0.3 of full rotor force
}  // namespace

float HelicopterControls::HoverSpeed() const {
    // Without a body the mass counts as 0, and so does the hover speed. A mass of 1000 gives 9810
    // / 22241 = 0.44 of full rotor speed.
    const float m = Rigid ? Rigid->mass() : 0.0f;
    return m * kGravity / max_Rotor_Force;
}

bool HelicopterControls::Flying() const { return GUIControls::FlyingHelicopter; }

float HelicopterControls::Height() const { return transform().position().y; }

void HelicopterControls::Awake() {
    if (!Rigid) Rigid = gameObject().GetComponent<platform::RigidBody>();
}

void HelicopterControls::Start() {
    // The rotor is at rest when the scene starts, also after a reload mid-flight.
    rotor_Velocity = 0;
    NewRotorVelocity = rotor_Velocity;
    MobileFlying = true;
    PlayCrashSound = PlayLandingSound = false;
    CanFireMissile = true;
    FiredMissles = false;
    ControlBools = {};
    if (HelicopterFire) HelicopterFire->onClick.AddListener([this] { OnHelicopterFireClick(); });
    Emit = false;
    if (!Rigid) Rigid = gameObject().GetComponent<platform::RigidBody>();
    if (OceanEnabled && OceanHit) OceanHit->gameObject().SetActive(true);
    if (!Audio) Audio = gameObject().GetComponentInChildren<platform::AudioSource>(true);
}

void HelicopterControls::Update() {
    const float dt = platform::Time::deltaTime();
    // 1.
    if (StartMissileFireTimer) {
        // The same 0.3 s timer runs twice per shot: a click starts it and the pair leaves when it
        // ends, then FireMissiles starts it again before the next click counts. Launches are thus
        // at least 0.6 s apart.
        MissileFireTimer -= dt;
        if (MissileFireTimer <= 0) {
            CanFireMissile = true;
            MissileFireTimer = 0.3f;
            StartMissileFireTimer = false;
        }
    }
    // 2.
    if (FiredMissles && CanFireMissile) FireMissiles();
    // 3.
    if (PlayCrashSound) {
        PlayCrashSound = false;
        PlayAt("Crash Sound", CrashSound);
    }
    if (PlayLandingSound) {
        PlayLandingSound = false;
        PlayAt("Landing Sound", LandingSound);
    }
    // 4.
    rotor_Rotation += max_Rotor_Velocity * rotor_Velocity * dt;
    tail_Rotor_Rotation += max_Tail_Rotor_Velocity * rotor_Velocity * dt;
    // Wrapped into one turn, since an ever larger angle would lose float precision. A full-speed
    // frame of 0.02 s adds 7200 x 0.02 = 144 degrees.
    rotor_Rotation = std::fmod(rotor_Rotation, 360.0f);
    tail_Rotor_Rotation = std::fmod(tail_Rotor_Rotation, 360.0f);
    // 5.
    const float H = HoverSpeed();
    // The tail speed whose torque cancels the main rotor's own turning: at rotor speed 0.44 it is
    // 22241 x 0.44 / 15000 = 0.65.
    const float B = max_Rotor_Force * rotor_Velocity / max_tail_Rotor_Force;
    // 6.
    const bool flying = Flying();
    if (MobileFlying) {
        const auto& c = ControlBools;
        if (c[0] && flying) {
            rotor_Velocity += Mathf::Lerp(0.01f, 1, dt * 0.2f);
            if (Audio && !Audio->isPlaying()) Audio->Play();
        }
        if (flying) {
            // Letting go of climb or descend returns the rotor to hover: at 0.02 s a fifth of the
            // remaining gap closes per frame.
            if (c[1]) rotor_Velocity = Mathf::Lerp(rotor_Velocity, H, dt * 10);
            if (c[3]) rotor_Velocity = Mathf::Lerp(rotor_Velocity, H, dt * 10);
            if (c[2]) rotor_Velocity += Mathf::Lerp(0, -1, dt * 0.2f);
            if (c[4]) HorizontalMobileInput = Mathf::Lerp(0, -1, dt * 10);
            // Order decides between flags set together: a released flag overrides yaw left above,
            // and a held yaw right overrides both.
            if (c[5] || c[7]) HorizontalMobileInput = 0;
            if (c[6]) HorizontalMobileInput = Mathf::Lerp(0, 1, dt * 10);
        }
        // Minus, because FixedUpdate subtracts the tail torque: what remains of the balance is a
        // yaw of HorizontalMobileInput x max_tail_Rotor_Force.
        tail_Rotor_Velocity = B - HorizontalMobileInput;
        if (c[8]) VerticalMobileInput = Mathf::Lerp(0, 1, dt * 50);
        if (c[9] || c[11]) VerticalMobileInput = 0;
        if (c[10]) VerticalMobileInput = Mathf::Lerp(0, -1, dt * 50);
    }
    // 7.
    if (Audio) Audio->SetPitch(rotor_Velocity);
    // Above the height limit the lift is fixed at 0.3 x 22241 = 6672 N whatever the buttons do;
    // torque and levelling keep using rotor_Velocity.
    NewRotorVelocity = SlowDownRotor ? 0.3f : rotor_Velocity;
    // 8.
    const Quaternion q = transform().rotation();
    if (main_Rotor && main_Rotor_Active) main_Rotor->SetRotation(q * Quaternion::AngleAxis(rotor_Rotation, Vector3::up()));
    if (tail_Rotor && tail_Rotor_Active)
        tail_Rotor->SetRotation(q * Quaternion::AngleAxis(tail_Rotor_Rotation, Vector3::forward()));
    // 9.
    rotor_Velocity = Mathf::Clamp01(rotor_Velocity);
    SlowDownRotor = Height() > kSlowDownHeight;
    if (OceanEnabled) GetOceanHit(dt);
}

void HelicopterControls::FixedUpdate() {
    if (!Rigid) return;
    const float dt = platform::Time::fixedDeltaTime();
    // x comes from the Vertical axis and z from the tilt buttons; the fixed 1 in y is the main
    // rotor's reaction, which the tail rotor takes off again below.
    const Vector3 T(platform::Input::GetAxis("Vertical") * forward_Rotor_Torque_Multiplier, 1,
                    -VerticalMobileInput * sideways_Rotor_Torque_Multiplier);
    torqueValue = {};
    if (main_Rotor_Active) {
        torqueValue = T * (max_Rotor_Force * rotor_Velocity);
        Rigid->AddRelativeForce(Vector3::up() * (max_Rotor_Force * NewRotorVelocity));
    }
    // Self-levelling: towards its heading alone, while not tipped past 80 degrees.
    if (Vector3::Angle(transform().up(), Vector3::up()) < 80) {
        // Keeps the heading and drops pitch and roll. The pull grows with rotor speed: at 0.44 a
        // 0.02 s step goes 1.8% of the way, and a still rotor levels nothing.
        const Quaternion level = Quaternion::Euler(0, transform().eulerAngles().y, 0);
        transform().SetRotation(Quaternion::Slerp(transform().rotation(), level, dt * rotor_Velocity * 2));
    }
    if (tail_Rotor_Active) torqueValue = torqueValue - Vector3::up() * (max_tail_Rotor_Force * tail_Rotor_Velocity);
    Rigid->AddRelativeTorque(torqueValue);
}

void HelicopterControls::OnCollisionEnter(const platform::Collision& c) {
    if (!c.thisCollider) return;
    const std::string& own = c.thisCollider->gameObject().name();
    if (own == "Cube") PlayCrashSound = true;
    else if (own == "LandingCollider") PlayLandingSound = true;
}

void HelicopterControls::OnHelicopterFireClick() {
    if (!CanFireMissile) return;
    FiredMissles = true;
    CanFireMissile = false;
    StartMissileFireTimer = true;
}

// Skips a launch point that is not set, but counts the pair and starts the cooldown either way.
void HelicopterControls::FireMissiles() {
    const struct {
        const std::string& prefab;
        platform::Transform* at;
    } launches[] = {{MissileR, MissileRLocation.get()}, {MissileL, MissileLLocation.get()}};
    for (const auto& l : launches) {
        if (!l.at) continue;
        platform::SceneObject* m = platform::Instantiate(l.prefab, l.at->position(), l.at->rotation(), nullptr, &scene());
        if (!m) continue;
        // Aimed before the push, because the relative force follows the missile's own forward
        // axis.
        if (HelicopterAimTarget) m->transform().LookAt(HelicopterAimTarget->position());
        if (!m->activeSelf()) m->SetActive(true);
        if (auto* body = m->GetComponent<platform::RigidBody>())
            body->AddRelativeForce(Vector3::forward() * (MissileSpeed * 10));
        platform::Destroy(m, 5);
    }
    ++MissilesFired;
    CanFireMissile = false;
    StartMissileFireTimer = true;
    FiredMissles = false;
}

// The sound gets an object of its own, so it stays where it happened while the helicopter moves
// on.
void HelicopterControls::PlayAt(const char* name, const platform::AudioClipPtr& clip) {
    if (!clip) return;
    platform::SceneObject& o = scene().CreateObject(name);
    o.transform().SetPosition(main_Rotor ? main_Rotor->position() : transform().position());
    auto* a = o.AddComponent<platform::AudioSource>();
    a->SetMinDistance(10);
    a->SetVolume(1);
    a->SetClip(clip);
    a->SetLoop(false);
    a->SetSpatialBlend(1);
    a->Play();
    platform::Destroy(&o, 3);
}

void HelicopterControls::GetOceanHit(float dt) {
    // 1.
    OceanHitTimer -= dt;
    float D = 10;
    if (OceanHitTimer <= 0) {
        platform::RaycastHit hit;
        // The ray starts 1 above the body and is 15 long, so water is noticed down to 14 below. A
        // hit on another layer leaves both flags as they were.
        if (platform::Physics::Raycast(transform().position() + Vector3(0, 1, 0), Vector3(0, -1, 0), hit, 15,
                                       OceanColliders, platform::QueryTriggerInteraction::Collide)) {
            if (hit.collider && hit.collider->gameObject().layer() == kWaterLayer) {
                if (OceanHit && !OceanHit->isPlaying()) Emit = true;
                CanCalculateBuoyancy = true;
                D = hit.distance;
            }
        } else {
            Emit = CanCalculateBuoyancy = false;
            D = 10;
        }
        if (!Emit && OceanHit && !OceanHit->isStopped()) OceanHit->Stop();
        OceanHitTimer = 0.5f;
    }
    OceanDistance = D;
    // 2.
    if (Emit && OceanHit) {
        const Vector3 p = transform().position();
        OceanHit->transform().SetPosition(Vector3(p.x, 4.5f, p.z) +
                                          transform().right() * (Mathf::Clamp(D / 2, 0.1f, 4.0f) - 1.5f));
        if (!OceanHit->isPlaying()) OceanHit->Play();
    }
    // 3.
    if (CanCalculateBuoyancy || SetOceanVelocity) CalculateBuoyancy(dt);
}

void HelicopterControls::CalculateBuoyancy(float dt) {
    if (!Rigid) return;
    const float height = Height();
    // 1.
    const float P = (OceanPosY - height) * BuoyancyForce;
    // Lift starts below OceanPosY: at height 0.75, P = (2.75 - 0.75) x 0.5 = 1.
    if (P > 0) Rigid->AddForce(Vector3(0, P * kGravity * dt, 0), platform::ForceMode::Acceleration);
    // 2.
    if (height < 3.9f) Rigid->SetDrag(Mathf::Clamp((OceanPosY - height) * 4, 1.5f, 15.0f));
    // 3.
    if (height < 3.7f) SetOceanVelocity = true;
    // SetOceanVelocity stays on once set, so bobbing back above 3.7 does not stop the winding
    // down.
    if (!SetOceanVelocity) return;
    // 4. Ditched: the rotor drowns within about two seconds and the pilot's health drains.
    if (max_Rotor_Velocity > 10) {
        max_Rotor_Velocity -= 4000 * dt;
        tail_Rotor_Velocity -= 4000 * dt;
        max_Rotor_Force -= 5000 * dt;
    } else {
        // Reached after about 7200 / 4000 = 1.8 s. Ending at 5 rather than 0 keeps the division in
        // HoverSpeed defined.
        max_Rotor_Velocity = 5;
        max_Rotor_Force = 5;
        tail_Rotor_Velocity = 0;
        if (OceanHit) OceanHit->Stop();
    }
    GUIControls::SetOceanTotals = true;
}
