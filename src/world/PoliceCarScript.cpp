/*
 * Moves a police car towards the camera, stops it near the view and removes it once it is far off
 * and unseen. While driving, Update steers by Atan, the bearing of the camera, times
 * AtanMultiplier, which Probe picks from three forward casts. StopTest checks the distance once a
 * second and brakes; at zero speed Stop lets the officer out through NPCScript if there is a crime
 * level. After that only the removal tests matter, and they end in RemoveCar.
 */
#include "world/PoliceCarScript.h"

#include <cmath>

#include "core/GUIControls.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "world/CarSpawnScript.h"
#include "world/NPCScript.h"
#include "world/PeopleView.h"
#include "world/SpawnPolice.h"

using namespace platform;

namespace {
constexpr float kProbeLength = 15, kProbeRadius = 0.5f;
constexpr float kBlocked = 5, kClear = 7;  // metres
constexpr float kStopNear = 15, kRemoveFar = 50;
constexpr float kBrake = 9;  // m/s per second
}  // namespace

void PoliceCarScript::Start() {
    if (SceneObject* c = scene().Find("Main Camera")) CameraTransform = &c->transform();
    else if (SceneObject* r = scene().Find("RifleCamera")) CameraTransform = &r->transform();
    else CameraTransform = people::GameCamera(scene());
    RaycastTimer = 0.5f;
    Velocity = 7;
    ResetSteerTimer = 0.7f;
    DotTimer = 5;
    DistTimer = 1;
    AtanMultiplier = 0;
    if (!rigid) rigid = GetComponent<RigidBody>();
    NPCScriptRef = GetComponent<NPCScript>();
    if (SceneObject* sp = scene().Find("SpawnPolice")) PoliceScript = sp->GetComponent<SpawnPolice>();
}

void PoliceCarScript::Update() {
    const float dt = Time::deltaTime();
    if (!DidStop) {
        transform().SetPosition(transform().position() + transform().forward() * (Velocity * dt));
        // The arctangent of the bearing in degrees reaches 1 at about 1.6 degrees: below that
        // the car holds its line, above it steers gently (the factor stays under pi / 2).
        float s = std::atan(Atan) * static_cast<float>(AtanMultiplier);
        if (std::fabs(s) < 1) s = 0;
        // Blending by dt ties the turn to time rather than frames: with s at 1.5 and dt at 0.02
        // the heading becomes (0.03, 0, 1), about 1.7 degrees to the right.
        const Vector3 ahead = Vector3::Lerp(transform().forward(), transform().TransformDirection({s, 0, 1}), dt);
        transform().LookAt(transform().position() + ahead);
        if (!ResetSteer) {
            RaycastTimer -= dt;
            if (RaycastTimer <= 0) {
                RaycastTimer = 0.2f;
                Probe();
            }
        }
        // The bearing is frozen during ResetSteer, so the value Probe may have forced for the
        // evasion is not overwritten.
        if (!ResetSteer && CameraTransform) {
            const Vector3 local = transform().InverseTransformPoint(CameraTransform->position());
            Atan = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
        }
        StopTest();
    }
    if (ResetSteer) {
        ResetSteerTimer -= dt;
        if (ResetSteerTimer <= 0) {
            ResetSteer = false;
            if (GUIControls::CrimeLevel == 0) CrimeLevelSet = true;
            ResetSteerTimer = 0.5f;
        }
    }
    // Goes on after the stop, when the call above no longer runs; DidStop then bars the braking
    // and leaves the distance check and removal.
    if (CrimeLevelSet) StopTest();
    if (DidStop) {
        DotTimer -= dt;
        if (DotTimer <= 0) {
            DotTimer = 5;
            if (CameraTransform && Vector3::Distance(transform().position(), CameraTransform->position()) >= 15 &&
                people::OutOfView(*CameraTransform, transform().position(), 0.3f))
                RemoveCar();
        }
    }
}

void PoliceCarScript::Probe() {
    // With a radius of 0.5 the capsule reaches from the car's base to 2 m above it.
    const Vector3 base = transform().position();
    const Vector3 p1 = base + Vector3(0, 0.5f, 0), p2 = base + Vector3(0, 1.5f, 0);
    for (int i = 0; i < 3; ++i) {
        RaycastHit hit;
        const Vector3 d = transform().TransformDirection(dir[i]).normalized();
        // A miss counts as 100 m, well beyond kClear, so it reads as a free path.
        Distances[i] = Physics::CapsuleCast(p1, p2, kProbeRadius, d, hit, kProbeLength, RoadsLayer,
                                            QueryTriggerInteraction::Ignore)
                           ? hit.distance
                           : 100.0f;
    }
    TotalRaycasts += 1;
    if (Distances[0] < kBlocked) {
        ResetSteer = true;
        // Close to straight ahead the steering would fall into the dead band in Update. A bearing
        // of 2 gives an arctangent of about 1.1, just enough to turn; exactly 0 goes left.
        if (std::fabs(Atan) < 3) Atan = Atan > 0 ? 2.0f : -2.0f;
        TotalRaycasts += 1;
    }
    // A blocked probe counts twice, so a decision comes sooner than after three clear ones.
    if (TotalRaycasts >= 3) {
        TotalRaycasts = 0;
        const float playerSide = Atan > 0 ? Distances[2] : Distances[1];
        const float otherSide = Atan > 0 ? Distances[1] : Distances[2];
        // The player's side is preferred, then straight on, then the other side. With Atan at 30,
        // right 4, ahead 6 and left 12, the result is -1 and the car turns left. If nothing is
        // clear the last choice stays.
        if (playerSide > kClear) AtanMultiplier = 1;
        else if (Distances[0] > kClear) AtanMultiplier = 0;
        else if (otherSide > kClear) AtanMultiplier = -1;
    }
}

void PoliceCarScript::StopTest() {
    DistTimer -= Time::deltaTime();
    if (DistTimer <= 0) {
        DistTimer = 1;
        if (CameraTransform) {
            // Measured to a point 15 m in front of the camera, so the car pulls up ahead of the
            // player and not on top of the camera.
            const Vector3 front = CameraTransform->position() + CameraTransform->forward() * 15.0f;
            DistToPlayer = Vector3::Distance(transform().position(), front);
            if (DistToPlayer < kStopNear) SetDistVelocity = true;
            if (DistToPlayer > kRemoveFar && people::OutOfView(*CameraTransform, transform().position(), 0.1f)) {
                RemoveCar();
                // Leaves before the braking, so a car being removed cannot still reach Stop and
                // release its officer.
                return;
            }
        }
    }
    if (SetDistVelocity && !DidStop) {
        // From 7 m/s this takes about 0.8 s and 2.7 m. SetDistVelocity stays set, so braking
        // continues even if the player moves away.
        Velocity = std::max(0.0f, Velocity - kBrake * Time::deltaTime());
        if (Velocity <= 0) Stop();
    }
}

void PoliceCarScript::Stop() {
    if (DidStop) return;
    DidStop = true;
    if (GUIControls::CrimeLevel > 0 && NPCScriptRef) {
        // Set before enabling, because NPCScript reads it in its Start.
        NPCScriptRef->PoliceNPC = true;
        NPCScriptRef->SetEnabled(true);
        if (PoliceScript) PoliceScript->TotalEnemies += 1;
    }
    if (Transform* area = transform().Find("EnterArea"))
        if (auto* box = area->gameObject().GetComponent<BoxCollider>()) box->SetEnabled(true);
}

void PoliceCarScript::RemoveCar() {
    // Both removal tests can fire in the same frame; without this check TotalCars would drop twice
    // for one car.
    if (gameObject().destroyPending()) return;
    scene().Destroy(&gameObject());
    CarSpawnScript::TotalCars = std::max(0, CarSpawnScript::TotalCars - 1);
}
