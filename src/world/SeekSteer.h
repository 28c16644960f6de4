#pragma once

#include <vector>

#include "core/Statics.h"

#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class AudioSource;
class BoxCollider;
class RigidBody;
class SceneObject;
class Transform;
}  // namespace platform

class CarScript;
class MotorScript;
class Waypoint;

// Statics: one line each (see core/Statics.h).
#define SEEKSTEER_STATICS(X)                                                            \
    X(bool, CanSetEnterArea, false) /* drivers may switch their car's entry area on */ \
    X(bool, CalculateDistance, false) /* distance updates on; set by the first driver */ \
    X(float, VelocityTimer, 1.5f) /* seconds between out-of-sight checks */

// A traffic driver. It does not steer wheels: it moves the vehicle straight towards a point
// ahead of the next node, turns the body along its way, stops for what the box probe finds
// ahead, and removes its vehicle once the player can no longer see it. The vehicle's body
// owns the restart countdown after a stop.
class SeekSteer : public platform::Behaviour {
public:
    BAYSIDE_STATICS(SeekSteer, SEEKSTEER_STATICS)

    float damping = 0.1f;  // direction smoothing rate
    float Speed = 0.5f;    // pace multiplier, drawn in [0.5, 0.7] at start
    platform::Vector3 CurrentDirection, TargetDirection;
    platform::Ref<platform::RigidBody> Rigid;
    platform::Ref<platform::BoxCollider> EnterArea;  // the door trigger
    platform::Ref<platform::SceneObject> WaypointsParent;
    platform::Ref<platform::Transform> RotationCube;  // heading on raised roads
    bool Drive = true;      // false stops all driving for good
    bool CanDrive = true;   // false while stopped for an obstacle
    bool EnterCar = false;  // the player is getting in
    float CalculateTimer = 0;
    bool Accelerate = false;
    float Acceleration = 1;  // pace ramp 0..1
    std::vector<platform::Ref<Waypoint>> NewWaypoints;  // candidate start nodes
    platform::Ref<platform::Transform> CurrentWaypointNew, NextWaypointNew;
    std::vector<platform::Ref<platform::Transform>> WaypointsList;
    bool SpawnNearPlayer = false;
    platform::Ref<platform::Transform> Player;
    float ColliderTimer = 0;
    uint32_t Buildings = 0;  // what blocks sight in the visibility test
    bool DebugCar = false;   // never removed for being out of sight or off the road
    float Distance = 0;      // to the player, refreshed every 0.9 s
    bool SetSpawn = false;   // the spawner placed the car on CurrentWaypointNew
    bool UpWaypoint = false;
    bool SetCarPos = false;  // hop mode
    float CarPosTimer = 0;
    float VisibilityTimer = 0;
    int VisibleInt = 0;
    platform::Ref<platform::Transform> CameraTransform;
    bool MissionCar = false;
    bool SpawnCarV2 = false;
    bool GangsterCar = false;
    platform::Ref<platform::SceneObject> WaypointsGangster;
    std::vector<platform::Ref<Waypoint>> WaypointsG;
    int CurrentWaypointG = 0;
    platform::Vector3 DistanceV3;
    // Wheel spinning: a behaviour switched on while driving, off while stopped.
    platform::Ref<platform::Behaviour> Wheels;
    bool SetRotate = false, Rotate = false;
    bool Motor = false;
    float MotorRoadHeight = 0.5f;  // a motorbike's origin above the road it rides on
    float CollisionTimer = 0;
    uint32_t CarsMask = 0;  // what the obstacle probe hits
    platform::Vector3 Scale{0.7f, 0.5f, 0.7f};  // probe half-size
    platform::Ref<CarScript> CarScript1;
    platform::Ref<MotorScript> MotorScript1;
    platform::Ref<platform::AudioSource> MotorAudio;
    bool CalculatePitch = false;
    int TotalCollisions = 0;
    int RotateWheelsInt = 1;

    static constexpr float ProbeLength = 3.0f;        // metres ahead
    static constexpr float SnapRayLength = 10.0f;     // metres down to the road
    static constexpr float ArriveDistance = 1.5f;     // a node counts as reached
    static constexpr float PassDistance = 4.0f;       // ... and so does one passed this close
    static constexpr float LookAhead = 7.0f;          // aim this far past the node
    static constexpr float SightRayLength = 150.0f;   // metres
    static constexpr float CameraNear = 8.0f;         // a sight ray ending this near the camera sees the car
    static constexpr float HeadingTolerance = 10.0f;  // degrees off its node a far car may head
    static constexpr float RoadProbeLift = 0.2f;      // below the body colliders' floor (0.23 m)

    void Start() override;
    void Update() override;

    void GetNextWaypoint();
    void SetPosY(bool motor);
    int CalculateCollisions();
    void OnMotorAreaEnter();
    bool GetVisibility01();
    bool GetVisibilityV2();
    bool GetVisibility1();
    bool IsVisible(const platform::Vector3& p) const;
    void SetCarColliders1(float distance);

    // Destroys the vehicle and lowers TotalCars, once. True when it went now.
    bool RemoveVehicle();
    // The vehicle goes by other means (its body): lowers TotalCars if this driver raised it
    // and has not lowered it yet. True when it lowered it.
    bool ReleaseCount();
    bool removed() const { return removed_; }
    bool counted() const { return counted_; }

private:
    void StartBodyCountdown(float seconds);
    bool BodyCountdownRunning() const;
    void SetWheelsSpinning(bool on);
    bool PickStart();
    platform::Vector3 FollowRoad(const platform::Vector3& p);
    void LevelOut();
    bool HeadsAt(const platform::Vector3& p) const;
    bool AheadOf(const platform::Vector3& p) const;

    bool counted_ = false;   // raised TotalCars
    bool removed_ = false;
    bool ownCountdown_ = false;  // no body to run the restart countdown: the driver runs it
    float ownTimer_ = 0;
};
