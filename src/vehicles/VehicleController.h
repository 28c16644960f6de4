#pragma once

#include "core/Statics.h"

#include <array>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class AudioSource;
class RigidBody;
class Text;
class Transform;
class WheelCollider;
}  // namespace platform

// Statics: one line each (see core/Statics.h).
#define VEHICLECONTROLLER_STATICS(X) \
    X(int, SteeringInt, 0)

// Drives a car on four wheel colliders: engine with a torque curve and an automatic
// gearbox, steering that tightens with speed, service brakes, handbrake, anti-roll bars and
// an engine sound pitched by the revs. Enabled only while the player drives the car; off,
// the car is a plain rigid body (no torque, brakes left as they were).
class VehicleController : public platform::Behaviour {
public:
    // 0: steer with the arrow buttons (right minus left); otherwise with the stick's InputX.
    BAYSIDE_STATICS(VehicleController, VEHICLECONTROLLER_STATICS)

    enum Wheel { FrontLeft, FrontRight, RearLeft, RearRight };

    // ---- Members the game sets and reads ----
    bool ExitCar = false;  // handbrake while the player leaves (front brake x 50, rear x 100)
    float speed = 0;       // 3 x the body's speed (m/s), read by the car body
    platform::AudioClipPtr engineClip;  // the engine loop
    float brake = 30;      // brake scale (N*m per unit); service brakes give up to 40 x front, 25 x rear

    // ---- Set up by the car template ----
    std::array<platform::Ref<platform::WheelCollider>, 4> Wheels;
    std::array<platform::Ref<platform::Transform>, 4> WheelMeshes;  // drawn at the wheels' poses
    platform::Ref<platform::AudioSource> EngineAudio;              // plays engineClip

    // ---- Tuning ----
    float maxEngineTorque = 150;  // N*m at peakRpm
    float idleRpm = 900, peakRpm = 4200, maxRpm = 6500;
    float shiftUpRpm = 5600, shiftDownRpm = 2600;
    // Short gears for a city car: first runs to about 12 m/s, so the limit is reached in second.
    std::vector<float> gearRatios = {3.2f, 2.2f, 1.6f, 1.25f, 1.0f};
    float reverseRatio = 3.2f, finalDrive = 5.0f;
    float drivetrainEfficiency = 0.85f;
    // Electronic limit (m/s): the engine gives nothing above it. Each car template sets its
    // own (the saloon 30 m/s, 120 mph); 14 m/s (56 mph) for a controller left untuned.
    float maxSpeed = 14.0f;
    float maxReverseSpeed = 5.0f;
    float maxSteerAngle = 32;        // degrees at walking pace
    float highSpeedSteerAngle = 9;   // degrees at highSteerSpeed and above
    float highSteerSpeed = 16;       // m/s
    float steerRate = 120;           // degrees per second the front wheels turn
    float antiRollStiffness = 6500;  // N per unit of travel difference across an axle
    float handbrakeSidewaysStiffness = 0.55f;  // rear grip while the handbrake is pulled
    float aeroDrag = 0.45f;          // N per (m/s)^2

    // Off, the controller does not read the buttons and the stick: whoever drives the car
    // (a test, a benchmark, a scripted drive) sets throttle, steerInput and handbrake.
    bool readInput = true;

    // ---- State ----
    int gear = 0;      // 0-based forward gear, -1 reverse
    float rpm = 0;
    float throttle = 0;  // gas minus brake, [-1, 1]
    float steerInput = 0;  // [-1, 1], right positive
    bool handbrake = false;
    int groundedWheels() const;
    float mph() const;  // the figure the speed text shows (4 x m/s)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    // A knock harder than a touch makes the car's hit sound (its EnterTextScript), while driven.
    void OnCollisionEnter(const platform::Collision& c) override;

    static constexpr float kHitSoundSpeed = 1.5f;  // m/s closing speed along the contact

private:
    void ReadInput();
    void Drive(float dt);
    float EngineTorqueAt(float r) const;
    void ApplyAntiRoll(int left, int right);
    void UpdateSpeedText();

    platform::Ref<platform::RigidBody> body_;
    platform::Ref<platform::Text> mphText_;
    int shownMph_ = -1;
    float steerAngle_ = 0;
    float baseRearStiffness_ = 1;
    bool lookedForText_ = false;
};
