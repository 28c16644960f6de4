/*
 * Turns one car's drive round the waypoints into a next waypoint, a lap and a score. Start
 * collects the waypoint list; trigger entries are matched against it and reach OnWaypoint, which
 * moves CurrentWaypointInt and Waypoint together and hands the last number to LapEnded. Update
 * rescores the car from that state and corrects the heading of cars without the Player flag.
 * LapEnded starts the next lap or finishes the race, where opponents get a fixed score and the
 * player's place goes to the hub.
 */
#include "missions/CurrentWaypoint.h"

#include <algorithm>

#include "core/GUIControls.h"
#include "missions/RaceScript.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "world/AICar.h"

using platform::Vector3;

namespace {

constexpr float kMinDistance = 0.01f;  // metres: a car on its waypoint scores 10, not infinity

// Depth first, a parent before its own children, so hierarchy order becomes waypoint numbering. A
// helper object placed under a waypoint would take a number too.
void Collect(const platform::Transform& t, std::vector<platform::Ref<platform::Transform>>& out) {
    for (platform::Transform* c : t.children()) {
        out.emplace_back(c);
        Collect(*c, out);
    }
}

}  // namespace

// Lap 2, waypoint 3, 5 m away: 0.02 + 30 + 2000 = 2030.02. The distance part is at most 10, one
// waypoint's worth.
float CurrentWaypoint::CompletionFor(float distance, float waypoint, int lap) {
    return 0.1f / std::max(distance, kMinDistance) + waypoint * 10 + static_cast<float>(lap) * 1000;
}

void CurrentWaypoint::FindWaypoints() {
    Waypoints.clear();
    if (platform::SceneObject* root = scene().Find("RaceWaypoints")) Collect(root->transform(), Waypoints);
    // Progress is kept: number 1 gives index 0, and a number past the list leaves Waypoint null,
    // which stops scoring and steering in Update.
    const size_t i = static_cast<size_t>(std::max(0.0f, CurrentWaypointInt - 1));
    Waypoint = i < Waypoints.size() ? Waypoints[i].get() : nullptr;
}

void CurrentWaypoint::Start() {
    FindWaypoints();
    StartPos = transform().position();
    StartRotation = transform().rotation();
    if (!Race) Race = scene().Find("Race");
    if (!GUI) GUI = scene().Find("GUI");
}

void CurrentWaypoint::ResetProgress() {
    Completion = 0;
    Completions = 1;
    CurrentWaypointInt = 1;
    // With the counts gone, the next entry into a volume is a first one again.
    inside_.clear();
    Waypoint = Waypoints.empty() ? nullptr : Waypoints[0].get();
}

void CurrentWaypoint::Update() {
    const platform::Transform& t = transform();
    if (auto* body = gameObject().GetComponent<platform::RigidBody>()) Velocity = body->velocity().magnitude();
    if (CalculateCompletion && Waypoint)
        Completion = CompletionFor(Vector3::Distance(t.position(), Waypoint->position()), CurrentWaypointInt, Completions);
    if (Player || !Waypoint) return;
    // Wrong way: facing away from the next waypoint sends the driver back towards it.
    DotTimer += platform::Time::deltaTime();
    // Rotation is sampled once a second and acted on in the second half of the following cycle.
    // Below 0 the waypoint lies more than 90 degrees off the nose.
    if (DotTimer >= 1) {
        DotTimer = 0;
        Vector3 to = Waypoint->position() - t.position();
        Rotation = Vector3::Dot(t.forward().normalized(), to.normalized());
    }
    if (DotTimer > 0.5f)
        if (auto* driver = gameObject().GetComponent<AICar>()) {
            if (Rotation < 0) {
                driver->Waypoint = Waypoint->position();
                driver->ResetTarget = true;
            } else {
                driver->ResetTarget = false;
            }
        }
}

void CurrentWaypoint::OnTriggerEnter(platform::Collider& other) {
    if (other.gameObject().name() != "Waypoint") return;
    // A car with three colliders counts 0, 1, 2 here, and just the first gets past.
    if (inside_[&other]++ > 0) return;
    if (Waypoints.empty()) FindWaypoints();
    for (size_t i = 0; i < Waypoints.size(); ++i)
        if (Waypoints[i].get() == &other.transform()) {
            OnWaypoint(static_cast<int>(i) + 1);
            return;
        }
}

void CurrentWaypoint::OnTriggerExit(platform::Collider& other) {
    auto it = inside_.find(&other);
    if (it != inside_.end() && --it->second <= 0) inside_.erase(it);
}

// A wrong waypoint costs the player a step and is ignored for opponents: expecting 5 and entering
// 7 makes 4 the next one, never below 1.
void CurrentWaypoint::OnWaypoint(int N) {
    const int count = static_cast<int>(Waypoints.size());
    if (N < 1 || N > count) return;
    if (static_cast<float>(N) == CurrentWaypointInt) {
        if (N < count) CurrentWaypointInt = static_cast<float>(N + 1);
        else LapEnded();
        Waypoint = Waypoints[static_cast<size_t>(CurrentWaypointInt) - 1].get();
    } else if (Player) {
        CurrentWaypointInt = std::max(1.0f, CurrentWaypointInt - 1);
        Waypoint = Waypoints[static_cast<size_t>(CurrentWaypointInt) - 1].get();
    }
}

void CurrentWaypoint::LapEnded() {
    // In mission 2 the last waypoint ends nothing: lap and number stay as they are.
    if (RaceScript::CurrentMission == 2) return;
    RaceScript* track = Race ? Race->GetComponent<RaceScript>() : nullptr;
    const int laps = track ? track->MaxCompletions : 1;
    if (Completions < laps) {
        Completions += 1;
        CurrentWaypointInt = 1;
        return;
    }
    if (!CalculateCompletion) return;  // finished already
    GUIControls* hub = GUI ? GUI->GetComponent<GUIControls>() : GUIControls::Find();
    if (!Player) {
        if (auto* driver = gameObject().GetComponent<AICar>()) driver->RaceCompleted = true;
        const int place = track ? ++track->TotalCarsCompleted : 1;
        // Fixed scores replace the running one; clearing CalculateCompletion keeps Update from
        // overwriting them.
        Completion = place == 1 ? 10000.0f : place == 2 ? 7000.0f : 5000.0f;
        CalculateCompletion = false;
        if (place >= 3 && hub) hub->OnRaceOver();
        return;
    }
    // The place at the line itself, not that of the last frame's score.
    if (Waypoint) Completion = CompletionFor(Vector3::Distance(transform().position(), Waypoint->position()),
                                             CurrentWaypointInt, Completions);
    const int pos = track ? track->PlayerPosition() : 1;
    if (track) {
        track->PlayerPos = pos;
        track->Race = false;
    }
    // The 0 is the speed, which the hub shows just for a place below 1.
    if (hub) hub->OnRaceCompleted(pos, 0);
}
