#pragma once

#include <array>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class AudioSource;
class RigidBody;
class SceneObject;
class Transform;
}  // namespace platform

// Drives one race opponent round the track without the traffic network: five probe rays
// ahead, aim at the end of the longest free one, push the body forward with a drive value
// that eases between MinVelocity and MaxVelocity by the distance to that aim, turn away
// from close walls, back up when stuck nose-first on the edge, no push while tipped.
// The race enables it at "GO"; the car's CurrentWaypoint sets ResetTarget, Waypoint and
// RaceCompleted.
class AICar : public platform::Behaviour {
public:
    platform::Vector3 HitPos;  // current aim point
    platform::Ref<platform::Transform> RotationCube;
    // Last hit distance per probe: 0 ahead, 1 right diagonal, 2 left diagonal, 3 slight
    // right, 4 slight left (the car's frame).
    std::array<float, 5> Distances{};
    float MaxVelocity = 0, MinVelocity = 0;  // drive limits: MaxCarVelocity x 145, and half
    float Velocity = 0;                      // drive value: forward push per second
    float Steer = 0.2f;                      // turning rate towards the aim
    float SetTargetTimer = 0;
    float TargetFloat = 0.3f;  // aim hold time (s): 0.3, 0.15 near obstacles
    float DistanceInt = 0;     // index of the longest probe
    bool SetVelocity = false, ResetVelocity = false, Accelerate = false, RaceCompleted = false;
    bool SteerCar = false;
    int SteerDirection = 0;  // -1 left, +1 right
    platform::Ref<platform::RigidBody> Rigid;
    platform::Ref<platform::AudioSource> CarAudio, GearShift, CarHit;
    std::vector<platform::AudioClipPtr> CarHitSounds;  // four
    float AudioTimer = 3;
    float PitchMin = 0.7f, PitchMax = 1.6f;
    bool SetPitch = false;
    float PitchMultiplier = 1;
    bool ResetTarget = false;  // wrong way: aim at Waypoint instead
    platform::Vector3 Waypoint;
    bool StartResetTimer = false;
    float ResetTimer = 1;  // back-up countdown (s)
    float HitPosDistance = 0;
    platform::Ref<platform::SceneObject> CarWheels;
    std::array<platform::Ref<platform::Transform>, 4> WheelTransforms;
    int WheelRotation = 1;
    float CarVelocity = 0;      // 4 x speed (m/s), the unit of MaxCarVelocity
    float MaxCarVelocity = 100;  // top speed in that unit (scene setting)
    float VelocityMultiplier = 1;

    // Takes a new aim point when the hold time is nearly over and the point is real.
    void SetTarget(const platform::Vector3& target);
    // Index of the largest entry; on ties the later one.
    static int MaxDistance(const std::array<float, 5>& distances);
    void CalculateVelocity();
    void RotateWheels();
    void SteerVehicle(float distance);
    void EngineSound();
    // The five probe directions in the car's frame, in table order.
    static const std::array<platform::Vector3, 5>& ProbeDirections();

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const platform::Collision& c) override;
};
