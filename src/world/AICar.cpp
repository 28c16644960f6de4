/*
 * Steers and paces a race car in two loops that share Distances, HitPos and Velocity. FixedUpdate
 * measures the probes and offers the end of the longest one to SetTarget. Update measures the
 * distance to that aim, picks a speed band, pushes and turns the body, and then lets
 * CalculateVelocity move the drive value for the next frame's push. SetTargetTimer links the
 * loops: Update counts it down, and SetTarget refuses a new aim until it is nearly spent.
 */
#include "world/AICar.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

using platform::Vector3;

namespace {

constexpr float kProbeLength = 500;     // metres
constexpr float kDriveUnit = 145;       // drive value per unit of MaxCarVelocity
constexpr float kBrake = 5000;          // drive value lost per second when braking to a stop
constexpr float kRamp = 2000;           // start-up rise per second (x VelocityMultiplier)
constexpr float kRecover = 2200;        // rise per second back to MaxVelocity
constexpr float kBackUp = -500;         // drive value while backing off the edge
constexpr float kWallTurn = 100;        // degrees per second away from a close wall

// Degrees in [0, 360) strictly between 5 and 355: tipped.
bool Tipped(float angle) { return angle > 5 && angle < 355; }

}  // namespace

const std::array<Vector3, 5>& AICar::ProbeDirections() {
    static const std::array<Vector3, 5> dirs = {Vector3(0, 0, 1), Vector3(1, 0, 1), Vector3(-1, 0, 1),
                                                Vector3(0.3f, 0, 1), Vector3(-0.3f, 0, 1)};
    return dirs;
}

// With a hold time of 0.3 s a new aim is accepted once the timer is down to 0.1, about 0.2 s
// later; with 0.15 it takes about 0.05 s. The zero vector comes from a probe that hit nothing: the
// old aim stays and the timer is not restarted.
void AICar::SetTarget(const Vector3& target) {
    if (SetTargetTimer > 0.1f || target == Vector3()) return;
    HitPos = target;
    SetTargetTimer = TargetFloat;
}

int AICar::MaxDistance(const std::array<float, 5>& distances) {
    int best = 0;
    float bestValue = 0;
    for (int i = 0; i < 5; ++i)
        if (bestValue <= distances[static_cast<size_t>(i)]) {
            bestValue = distances[static_cast<size_t>(i)];
            best = i;
        }
    return best;
}

void AICar::Start() {
    platform::Transform& t = transform();
    SetTargetTimer = 0;
    // The first aim 10 m ahead of the car (its forward direction alone would be a point near
    // the world origin).
    HitPos = t.position() + t.forward() * 10;
    Accelerate = true;
    Velocity = 0;
    if (!Rigid) Rigid = gameObject().GetComponent<platform::RigidBody>();
    if (!CarAudio) CarAudio = gameObject().GetComponent<platform::AudioSource>();
    if (platform::Transform* g = t.Find("GearShift"); g && !GearShift)
        GearShift = g->gameObject().GetComponent<platform::AudioSource>();
    if (platform::Transform* h = t.Find("CarHit"); h && !CarHit) CarHit = h->gameObject().GetComponent<platform::AudioSource>();
    if (!RotationCube)
        if (platform::Transform* c = t.Find("RotationCube")) RotationCube = c;
    if (!CarWheels)
        if (platform::Transform* w = t.Find("Car Wheels")) CarWheels = &w->gameObject();
    if (CarWheels)
        for (int i = 0; i < 4; ++i) WheelTransforms[static_cast<size_t>(i)] = CarWheels->transform().GetChild(i);
    // The first wheel's local yaw sets the spin sign for all four: 90 degrees gives 1, 270 gives
    // -1.
    if (WheelTransforms[0]) WheelRotation = WheelTransforms[0]->localEulerAngles().y <= 180 ? 1 : -1;
    MaxVelocity = MaxCarVelocity * kDriveUnit;
    MinVelocity = MaxVelocity * 0.5f;
    VelocityMultiplier = MaxVelocity > 20000 ? 2.0f : 1.0f;
}

void AICar::FixedUpdate() {
    platform::Transform& t = transform();
    const Vector3 origin = t.position() + Vector3(0, 0.5f, 0);
    std::array<Vector3, 5> points{};
    const auto& dirs = ProbeDirections();
    for (size_t i = 0; i < dirs.size(); ++i) {
        // The probes start inside the car's own body: its colliders are not obstacles.
        const Vector3 dir = t.TransformDirection(dirs[i]).normalized();
        for (const platform::RaycastHit& hit :
             platform::Physics::RaycastAll(origin, dir, kProbeLength, platform::Physics::AllLayers,
                                           platform::QueryTriggerInteraction::Ignore)) {
            if (hit.collider && hit.collider->attachedRigidbody() == Rigid.get() && Rigid) continue;
            Distances[i] = hit.distance;
            points[i] = hit.point;
            // Only the probe straight ahead reacts to near hits. The road edge counts as stuck
            // when the aim, as last measured in Update, is within 2 m too. A non-kinematic body
            // halves the drive value on every physics step it stays there: 8000 is 1000 after
            // three.
            if (i == 0 && hit.distance < 2) {
                if (HitPosDistance < 2 && hit.collider && hit.collider->gameObject().name() == "road")
                    StartResetTimer = true;
                // Another car ahead: give way.
                if (hit.rigidbody && !hit.rigidbody->isKinematic()) Velocity *= 0.5f;
            }
            break;
        }
    }
    DistanceInt = static_cast<float>(MaxDistance(Distances));
    SetTarget(points[static_cast<size_t>(DistanceInt)]);
}

void AICar::Update() {
    const float dt = platform::Time::deltaTime();
    platform::Transform& t = transform();
    // 1. Speed bands by the distance to the aim.
    HitPosDistance = Vector3::Distance(t.position(), HitPos);
    // At 22 m the multiplier is 2 and the turning rate stays 0.2; at 15 m they are 3 and 0.5.
    // Below 7 m braking also takes 5000 per second off the drive value, stopping at 0.
    if (HitPosDistance < 24) {
        SetVelocity = true;
        ResetVelocity = false;
        VelocityMultiplier = 2;
        if (HitPosDistance < 20) {
            Steer = 0.5f;
            VelocityMultiplier = 3;
        }
    } else {
        ResetVelocity = true;
        SetVelocity = false;
        VelocityMultiplier = 1;
    }
    if (HitPosDistance > 20) Steer = 0.2f;
    if (HitPosDistance < 7) Velocity = std::max(0.0f, Velocity - kBrake * dt);
    // 2. No push while tipped.
    const Vector3 e = t.eulerAngles();
    // Angles are read from 0 to 360, so a lean of -3 degrees appears as 357 and still counts as
    // level, while 10 or 350 cuts the drive.
    if (Tipped(e.x) || Tipped(e.z)) {
        CarVelocity = 0;
        Velocity = 0;
    } else if (Rigid) {
        // The default MaxCarVelocity of 100 ends the push at 25 m/s; above that it is left out,
        // not reversed.
        CarVelocity = 4 * Rigid->velocity().magnitude();
        if (CarVelocity < MaxCarVelocity)
            Rigid->AddRelativeForce(Vector3(0, 0, Velocity * dt), platform::ForceMode::Acceleration);
    }
    // 3.
    SetTargetTimer -= dt;
    // 4. Heading: the yaw of the direction eased towards the aim; pitch and roll kept.
    const Vector3 aim = (ResetTarget ? Waypoint : HitPos) - t.position();
    // At Steer 0.2 and a 0.02 s frame the direction moves 0.4 % of the way to the aim, so a turn
    // is spread over many frames. ResetTarget swaps in Waypoint for the heading only; the speed
    // bands still go by HitPos.
    const Vector3 dir = Vector3::Lerp(t.forward(), aim.normalized(), Steer * dt);
    if (RotationCube && dir.sqrMagnitude() > 1e-8f) {
        RotationCube->LookAt(RotationCube->position() + dir);
        t.SetEulerAngles(Vector3(e.x, RotationCube->eulerAngles().y, e.z));
    }
    // 5. Close to anything: turn harder, re-aim sooner, ease off.
    TargetFloat = 0.3f;
    for (float d : Distances)
        if (d < 4) {
            Steer = 0.9f;
            TargetFloat = 0.15f;
            SetVelocity = true;
            break;
        }
    // 6. Stuck on the edge: back up after a second.
    if (StartResetTimer) {
        ResetTimer -= dt;
        if (ResetTimer <= 0) {
            Velocity = kBackUp;
            StartResetTimer = false;
            ResetTimer = 1;
        }
    }
    // While the countdown runs, the drive value is left to the braking and halving above. This
    // call resumes in the same frame that sets it to -500.
    if (!StartResetTimer) CalculateVelocity();
    // 7.
    if (!RaceCompleted) {
        RotateWheels();
        SteerVehicle(3.5f);
        EngineSound();
    }
}

// The order of the cases is their priority: a finished race brakes to 0, then the start-up ramp
// runs whatever the speed bands say, then comes slowing, and last recovery. When none applies, as
// with ResetTarget set and nothing near, the drive value holds.
void AICar::CalculateVelocity() {
    const float dt = platform::Time::deltaTime();
    if (RaceCompleted) {
        Velocity = std::max(0.0f, Velocity - kBrake * dt);
        return;
    }
    if (Accelerate) {
        if (Velocity <= MaxVelocity) {
            // At multiplier 1 the ramp needs about 7.25 s to reach 14500. It may overshoot within
            // a frame; the next call clamps the value and ends the ramp.
            Velocity += kRamp * VelocityMultiplier * dt;
        } else {
            Velocity = MaxVelocity;
            Accelerate = false;
        }
        return;
    }
    if (SetVelocity) {
        Velocity = platform::Mathf::Lerp(Velocity, MinVelocity, VelocityMultiplier * 3 * dt);
    } else if (ResetVelocity && !ResetTarget) {
        Velocity += kRecover * dt;
        if (Velocity >= MaxVelocity) {
            Velocity = MaxVelocity;
            ResetVelocity = false;
        }
    }
}

// Turns the car about the world's up axis, on top of the heading set in Update. With both
// diagonals closer than the distance the left test comes last and wins, so the car turns right.
// The higher drag holds it back while a wall is near.
void AICar::SteerVehicle(float distance) {
    const bool right = Distances[1] < distance, left = Distances[2] < distance;
    if (right || left) {
        SteerCar = true;
        if (right) SteerDirection = -1;
        if (left) SteerDirection = 1;
        transform().Rotate(Vector3(0, 1, 0), SteerDirection * kWallTurn * platform::Time::deltaTime(),
                           platform::Space::World);
        if (Rigid) Rigid->SetDrag(12.4f);
    } else {
        SteerCar = false;
        if (Rigid) Rigid->SetDrag(10);
    }
}

void AICar::RotateWheels() {
    const float deg = Velocity / 2 * static_cast<float>(WheelRotation) * platform::Time::deltaTime();
    for (auto& w : WheelTransforms)
        if (w) w->Rotate(Vector3(1, 0, 0), deg, platform::Space::Self);
}

void AICar::EngineSound() {
    const float dt = platform::Time::deltaTime();
    if (CarAudio)
        CarAudio->SetPitch(platform::Mathf::Lerp(PitchMin, PitchMax,
                                                 PitchMultiplier * Velocity * platform::Time::fixedDeltaTime() / 70));
    // A gear shift drops PitchMultiplier to 0.2, and it then climbs by 0.2 per second, so the full
    // pitch range is back after 4 s. The next shift follows in 3 to 9 s, which may cut that climb
    // short.
    AudioTimer -= dt;
    if (AudioTimer <= 0) {
        if (GearShift) GearShift->Play();
        AudioTimer = static_cast<float>(platform::Random::Range(3, 10));
        PitchMultiplier = 0.2f;
        SetPitch = true;
    }
    if (SetPitch) {
        PitchMultiplier += 0.2f * dt;
        if (PitchMultiplier >= 1) {
            PitchMultiplier = 1;
            SetPitch = false;
        }
    }
}

void AICar::OnCollisionEnter(const platform::Collision& c) {
    if (!c.collider || c.collider->gameObject().name() != "Race Car" || !CarHit || CarHitSounds.empty()) return;
    // A short-lived copy of the hit source, so that hits can overlap.
    platform::Scene& s = scene();
    platform::SceneObject& o = s.CreateObject("CarHit", &transform());
    o.transform().SetPosition(Vector3());
    auto* a = o.AddComponent<platform::AudioSource>();
    a->SetSpatialBlend(CarHit->spatialBlend());
    a->SetMaxDistance(CarHit->maxDistance());
    a->SetClip(CarHitSounds[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(CarHitSounds.size())))]);
    a->SetVolume(1);
    a->Play();
    s.Destroy(&o, 3);
}
