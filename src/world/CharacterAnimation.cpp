/*
 * Each frame counts down to a distance check, then either runs a death or takes one walking step.
 * Cull measures the range to the player and sets SetDistance, which lets Walk run, and it also
 * switches the body, the walk clip and physics on or off. A shot, a collision or the PedestrianHit
 * flag leads to StartDeath, which raises StartHitTimer; from then on Update calls Dying in place
 * of Walk until the object is destroyed. The order of the box colliders on the object matters: the
 * first is the standing one, the next two belong to the death poses.
 */
#include "world/CharacterAnimation.h"

#include <cmath>

#include "core/GUIControls.h"
#include "platform/animation/Animator.h"
#include "platform/animation/LegacyAnimation.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/CharacterRig.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "world/PeopleView.h"

using namespace platform;

namespace {
constexpr const char* kWalkClip = "Animation";
constexpr int kPedestrianLayer = 10;
constexpr int kDrivenLayer = 15;
constexpr int kObstacleLayer = 16;
constexpr float kRunOverImpulse = 50;  // N*s
}  // namespace

std::vector<BoxCollider*> CharacterAnimation::Boxes() const { return gameObject().GetComponents<BoxCollider>(); }

void CharacterAnimation::Start() {
    if (!Player)
        if (SceneObject* p = scene().Find("Player")) Player = &p->transform();
    if (!CameraTransform) CameraTransform = people::GameCamera(scene());
    if (auto* clips = GetComponent<LegacyAnimation>()) {
        if (AnimationState* st = clips->GetState(kWalkClip)) st->speed = AnimationSpeed;
        clips->Play(kWalkClip);
    }
    if (Transform* first = transform().GetChild(0)) Object = &first->gameObject();
    if (!Renderer) Renderer = GetComponentInChildren<CharacterRig>(true);
    if (!rigid) rigid = GetComponent<RigidBody>();
    SetDistance = true;
    if (SetWaypoints && Path) {
        Waypoints.clear();
        // The loop follows the order in which the child boxes are found, inactive ones included; a
        // box on the path object itself is not a point. A start index past the end falls back to
        // 0.
        for (BoxCollider* b : Path->GetComponentsInChildren<BoxCollider>(true))
            if (&b->gameObject() != Path.get()) Waypoints.emplace_back(b);
        if (CurrentWaypoint >= static_cast<int>(Waypoints.size())) CurrentWaypoint = 0;
        FaceCurrentWaypoint();
    }
    // The integer range leaves out its upper end, so each pedestrian gets a show distance of 55 to
    // 74 m. With the random first delay below, a crowd neither appears at one radius nor runs its
    // checks in the same frame.
    Distance = Random::Range(55, 75);
    DistanceTimer = Random::Range(0.0f, 1.0f);
    magtimer = 1;
    posmag = transform().position().magnitude();
}

void CharacterAnimation::FaceCurrentWaypoint() {
    if (CurrentWaypoint < 0 || CurrentWaypoint >= static_cast<int>(Waypoints.size()) || !Waypoints[CurrentWaypoint]) return;
    Vector3 to = Waypoints[CurrentWaypoint]->transform().position() - transform().position();
    to.y = 0;
    // On top of the point there is no direction to look in, so the old heading is kept.
    if (to.sqrMagnitude() > 1e-6f) transform().SetRotation(Quaternion::LookRotation(to));
}

void CharacterAnimation::Update() {
    const float dt = Time::deltaTime();
    DistanceTimer -= dt;
    if (DistanceTimer <= 0) Cull();
    // Turns a request left in PedestrianHit into a death; OnHit and the collision handler call
    // StartDeath directly.
    if (PedestrianHit && !StartHitTimer) StartDeath();
    Speed = 0;
    if (StartHitTimer) {
        Dying(dt);
        return;
    }
    if (SetDistance && GUIControls::TimeScale > 0) {
        const Vector3 before = transform().position();
        Walk(dt);
        // Measured from the real change of position, so the small lift in Walk counts too. A zero
        // dt would divide by zero.
        if (dt > 0) Speed = Vector3::Distance(before, transform().position()) / dt;
    }
}

// Without a player the state stays as it is and the search is put off for 2 s. In range, the body
// and physics come back, but the walk clip plays only under 40 m: with Distance 60, a pedestrian
// at 50 m is drawn and moves without the clip. While a death runs, the standing box and the walk
// clip are not switched back on.
void CharacterAnimation::Cull() {
    if (!Player) {
        DistanceTimer = 2;
        return;
    }
    Dist = Vector3::Distance(Player->position(), transform().position());
    auto* clips = GetComponent<LegacyAnimation>();
    auto boxes = Boxes();
    if (Dist < static_cast<float>(Distance)) {
        if (Renderer && !Renderer->enabled()) {
            Renderer->SetEnabled(true);
            if (!boxes.empty() && !StartHitTimer) boxes[0]->SetEnabled(true);
            if (rigid) {
                rigid->SetUseGravity(true);
                rigid->SetIsKinematic(false);
            }
        }
        SetDistance = true;
        if (clips && !StartHitTimer) {
            if (Dist < 40) clips->Play(kWalkClip);
            else clips->Stop(kWalkClip);
        }
    } else {
        // Gravity goes off together with the box, otherwise the hidden body would drop through the
        // ground.
        if (Renderer && Renderer->enabled() && Object) {
            Renderer->SetEnabled(false);
            if (clips) clips->Stop(kWalkClip);
            if (!boxes.empty()) boxes[0]->SetEnabled(false);
            if (rigid) {
                rigid->SetUseGravity(false);
                rigid->SetIsKinematic(true);
            }
        }
        SetDistance = false;
    }
    // Far pedestrians are measured half as often: at 120 m the next check comes after 4 s, at 80 m
    // after 2 s.
    DistanceTimer = Dist > 100 ? 4.0f : 2.0f;
}

void CharacterAnimation::Walk(float dt) {
    if (SetWaypoints && !Waypoints.empty()) {
        WaypointTimer -= dt;
        if (CurrentWaypoint < 0 || CurrentWaypoint >= static_cast<int>(Waypoints.size()) || !Waypoints[CurrentWaypoint]) {
            CurrentWaypoint = 0;
            return;
        }
        if (WaypointTimer <= 0) {
            Vector3 to = Waypoints[CurrentWaypoint]->transform().position() - transform().position();
            to.y = 0;
            // Height is left out, so a point above or below the path still counts as reached
            // within 1 m. The 1.5 s pause keeps the index from moving on again at once when two
            // points lie close together.
            if (to.magnitude() <= 1) {
                CurrentWaypoint = (CurrentWaypoint + 1) % static_cast<int>(Waypoints.size());
                FaceCurrentWaypoint();
                WaypointTimer = 1.5f;
            }
        }
    }
    magtimer -= dt;
    if (magtimer <= 0) {
        magtimer = 2;
        float mag = transform().position().magnitude();
        // Every 2 s the distance from the world origin is compared with the last one. A change of
        // 0.05 m or less is taken as being stuck, for example on a kerb, and the body is raised
        // 0.1 m to get over it.
        if (std::fabs(mag - posmag) <= 0.05f) transform().Translate(Vector3(0, 0.1f, 0), Space::World);
        posmag = mag;
    }
    transform().Translate(Vector3::forward() * (MovingForce * dt), Space::Self);
}

void CharacterAnimation::OnHit() { StartDeath(); }

// Runs once per pedestrian; later hits return at the guard, so the pose and HitTimer are not
// restarted.
void CharacterAnimation::StartDeath() {
    if (StartHitTimer) return;
    StartHitTimer = true;
    if (auto* a = GetComponent<Animator>()) {
        a->SetEnabled(true);
        a->applyRootMotion = true;
        a->cullingMode = AnimatorCullingMode::AlwaysAnimate;
    }
    if (auto* clips = GetComponent<LegacyAnimation>()) clips->Stop(kWalkClip);
    auto boxes = Boxes();
    // The draw gives 0 or 1: 0 plays Killed2 with the second box, 1 plays Killed with the third if
    // there is one. With a single box no pose is chosen, and that box stays on until Dying
    // switches it off.
    if (boxes.size() > 1) {
        boxes[0]->SetEnabled(false);
        auto* a = GetComponent<Animator>();
        if (Random::Range(0, 2) == 0) {
            if (a) a->SetBool("Killed2", true);
            boxes[1]->SetEnabled(true);
        } else {
            if (a) a->SetBool("Killed", true);
            if (boxes.size() > 2) boxes[2]->SetEnabled(true);
        }
    }
    PedestrianHit = false;
}

void CharacterAnimation::Dying(float dt) {
    HitTimer -= dt;
    // HitTimer starts at 5, so this is reached 0.4 s into the death.
    if (HitTimer <= 4.6f) {
        auto boxes = Boxes();
        if (!boxes.empty()) boxes[0]->SetEnabled(false);
    }
    if (HitTimer < 0) {
        // The body goes only when the camera does not see it; otherwise it is tested again 3 s
        // later. With no camera it goes at the first test.
        if (!CameraTransform || people::OutOfView(*CameraTransform, transform().position(), 0.3f))
            scene().Destroy(&gameObject());
        else
            HitTimer = 3;
    }
}

void CharacterAnimation::OnCollisionEnter(const Collision& c) {
    if (!c.gameObject || gameObject().destroyPending()) return;
    SceneObject& other = *c.gameObject;
    if (other.layer() == kPedestrianLayer) {
        // Both get this contact; only one of the pair goes, the one whose partner still stands.
        if (!other.destroyPending()) scene().Destroy(&gameObject());
        return;
    }
    if (other.layer() == kObstacleLayer) {
        // Touching an obstacle while hardly moving means it is blocked, so it is removed; one that
        // still moves at 0.1 m/s or more carries on.
        if (!rigid || rigid->velocity().magnitude() < 0.1f) scene().Destroy(&gameObject());
        return;
    }
    if (other.layer() == kDrivenLayer && c.impulse.magnitude() > kRunOverImpulse) {
        PedestrianHit = true;
        StartDeath();
        // Only the listed vehicle tags raise the crime level, and only from 0 to 1, so running
        // someone over never lowers a higher level.
        if ((other.CompareTag("PlayerCar") || other.CompareTag("MissionCar") || other.CompareTag("Motor")) &&
            GUIControls::CrimeLevel == 0)
            if (GUIControls* gui = GUIControls::Find()) gui->SetCrimeLevel(1, true);
    }
}
