#pragma once

#include <map>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Collider;
class SceneObject;
class Transform;
}  // namespace platform

// On every racing car, the player's included: the car's progress along "RaceWaypoints"
// (next waypoint, lap, a score that orders the cars) and, on opponents, the wrong-way
// correction of their driver.
class CurrentWaypoint : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::Transform>> Waypoints;  // descendants of "RaceWaypoints", in order
    platform::Ref<platform::Transform> Waypoint;                // the next one to reach
    float CurrentWaypointInt = 1;                               // its 1-based number
    int Completions = 1;                                        // current lap, from 1
    float Completion = 0;                                       // progress score
    bool CalculateCompletion = true;
    float Rotation = 0;  // facing the next waypoint: 1 straight at it, -1 away
    float DotTimer = 0;
    int MinRace = 1;     // the first race mission this opponent may appear in
    bool Player = false;
    float Velocity = 0;
    platform::Vector3 StartPos;
    platform::Quaternion StartRotation;
    platform::Ref<platform::SceneObject> Race, GUI;

    // The progress score: 0.1 / distance to the next waypoint (distance held at 1 cm or
    // more) + waypoint x 10 + lap x 1000.
    static float CompletionFor(float distance, float waypoint, int lap);
    // A waypoint volume number N (1-based) reached.
    void OnWaypoint(int N);
    // Back to the start of a race: lap 1, waypoint 1, no score.
    void ResetProgress();
    void FindWaypoints();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    void LapEnded();
    // Colliders of this car inside each waypoint volume: a car with several colliders
    // enters a volume once.
    std::map<const platform::Collider*, int> inside_;
};
