#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animator;
class BoxCollider;
class CharacterRig;
class LegacyAnimation;
class RigidBody;
class SceneObject;
class Transform;
}  // namespace platform

// A pedestrian: walks a closed loop of path points, hides when far from the player and falls
// dead when shot, run over or caught in a blast.
class CharacterAnimation : public platform::Behaviour {
public:
    // Walking pace (m/s) when a template sets none: an unhurried stroll.
    static constexpr float kWalkingSpeed = 1.3f;

    platform::Ref<platform::Transform> Player;
    platform::Ref<platform::Transform> CameraTransform;
    float MovingForce = kWalkingSpeed;  // walking speed, m/s
    float AnimationSpeed = 1;           // playback speed of the walk clip
    bool PedestrianHit = false;         // the death request
    bool IsKilled = false;              // the kill has been paid
    bool StartHitTimer = false;         // the death is running
    float HitTimer = 5;
    platform::Ref<platform::SceneObject> Object;  // first child: the body
    float DistanceTimer = 0;
    bool SetDistance = true;  // near enough to walk
    bool SetWaypoints = true;
    platform::Ref<platform::SceneObject> Path;  // the path object
    std::vector<platform::Ref<platform::BoxCollider>> Waypoints;
    int CurrentWaypoint = 0;
    float WaypointTimer = 0;
    int Distance = 60;  // show distance, m
    platform::Ref<platform::CharacterRig> Renderer;  // the drawn body
    float Dist = 0;     // last measured distance to the player
    platform::Ref<platform::RigidBody> rigid;
    float posmag = 0, magtimer = 1;
    float Speed = 0;  // walked last frame, m/s (for the state dump)

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const platform::Collision& c) override;

    void OnHit();
    // Turns to face the current path point, yaw only.
    void FaceCurrentWaypoint();

private:
    void Cull();
    void Walk(float dt);
    void StartDeath();
    void Dying(float dt);
    std::vector<platform::BoxCollider*> Boxes() const;
};
