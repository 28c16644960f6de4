#include "vehicles/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/CharacterWeapon.h"
#include "core/GUIControls.h"
#include "missions/EnterTextScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "player/ControlScript.h"
#include "vehicles/VehicleInputButtons.h"
#include "world/CarSpawnScript.h"
#include "world/SpawnPolice.h"

using platform::Mathf;
using platform::Vector3;
using platform::WheelCollider;

namespace {
[[maybe_unused]] constexpr float kTwoPi = 6.2831853f;
// Above 30 mph on the speed text the player counts as driving fast.
constexpr float kFastMph = 30.0f;
}  // namespace

int VehicleController::groundedWheels() const {
    int n = 0;
    for (const auto& w : Wheels)
        if (w && w->isGrounded()) ++n;
    return n;
}

float VehicleController::mph() const { return body_ ? 4.0f * body_->velocity().magnitude() : 0.0f; }

void VehicleController::Awake() {
    body_ = GetComponentInParent<platform::RigidBody>();
    if (Wheels[RearLeft]) baseRearStiffness_ = Wheels[RearLeft]->sidewaysFriction().stiffness;
}

void VehicleController::OnEnable() {
    if (!body_) body_ = GetComponentInParent<platform::RigidBody>();
    gear = 0;
    shownMph_ = -1;
    lookedForText_ = false;
    if (EngineAudio && engineClip) {
        if (EngineAudio->clip() != engineClip) EngineAudio->SetClip(engineClip);
        EngineAudio->SetLoop(true);
        if (!EngineAudio->isPlaying()) EngineAudio->Play();
    }
}

void VehicleController::OnDisable() {
    // Off, the car is a plain rigid body: nothing drives it any more.
    for (auto& w : Wheels)
        if (w) w->SetMotorTorque(0);
    throttle = 0;
}

void VehicleController::OnCollisionEnter(const platform::Collision& c) {
    // Contacts reach the car parked too; only the driven car knocks.
    if (!enabled()) return;
    float closing = c.relativeVelocity.magnitude();
    if (c.contactCount() > 0) closing = std::fabs(Vector3::Dot(c.relativeVelocity, c.GetContact(0).normal));
    if (closing < kHitSoundSpeed) return;
    if (auto* text = GetComponentInParent<EnterTextScript>()) text->CreateSound();
}

void VehicleController::ReadInput() {
    using K = VehicleInputButton::Kind;
    throttle = VehicleInputButton::Value(K::Gas) - VehicleInputButton::Value(K::Brake);
    steerInput = SteeringInt == 0 ? VehicleInputButton::Value(K::Right) - VehicleInputButton::Value(K::Left)
                                  : ControlScript::InputX;
    steerInput = Mathf::Clamp(steerInput, -1.0f, 1.0f);
    handbrake = VehicleInputButton::Value(K::Handbrake) > 0.1f;
}

float VehicleController::EngineTorqueAt(float r) const {
    // A broad curve: 55 % at idle, full at peakRpm, 70 % at the limiter.
    if (r <= peakRpm) return maxEngineTorque * Mathf::Lerp(0.55f, 1.0f, (r - idleRpm) / (peakRpm - idleRpm));
    return maxEngineTorque * Mathf::Lerp(1.0f, 0.7f, (r - peakRpm) / (maxRpm - peakRpm));
}

void VehicleController::ApplyAntiRoll(int left, int right) {
    WheelCollider* l = Wheels[static_cast<size_t>(left)].get();
    WheelCollider* r = Wheels[static_cast<size_t>(right)].get();
    if (!l || !r || !body_) return;
    auto travel = [](WheelCollider* w, bool& grounded) {
        platform::WheelHit hit;
        grounded = w->GetGroundHit(hit);
        if (!grounded) return 1.0f;
        float reach = -w->transform().InverseTransformPoint(hit.point).y - w->radius();
        return Mathf::Clamp01(reach / std::max(0.01f, w->suspensionDistance()));
    };
    bool gl = false, gr = false;
    float tl = travel(l, gl), tr = travel(r, gr);
    float force = (tl - tr) * antiRollStiffness;
    Vector3 up = body_->transform().up();
    if (gl) body_->AddForceAtPosition(up * -force, l->transform().position());
    if (gr) body_->AddForceAtPosition(up * force, r->transform().position());
}

void VehicleController::Drive(float dt) {
    if (!body_) return;
    Vector3 v = body_->velocity();
    Vector3 fwd = body_->transform().forward();
    float forwardSpeed = Vector3::Dot(v, fwd);

    // Gas drives forwards; brake slows a car rolling forwards, then reverses it.
    float drive = 0, service = 0;
    if (throttle > 0.01f) {
        if (forwardSpeed < -0.5f) service = throttle;
        else drive = throttle;
    } else if (throttle < -0.01f) {
        if (forwardSpeed > 0.5f) service = -throttle;
        else drive = throttle;
    }
    if (ExitCar) drive = 0;

    // Revs from the driven (rear) wheels, gear chosen by the revs.
    float wheelRpm = 0;
    int driven = 0;
    for (int i : {RearLeft, RearRight})
        if (Wheels[static_cast<size_t>(i)]) wheelRpm += std::fabs(Wheels[static_cast<size_t>(i)]->rpm()), ++driven;
    if (driven) wheelRpm /= static_cast<float>(driven);
    if (drive < 0) gear = -1;
    else if (gear < 0) gear = 0;
    // The gear stays on the table, which a template may shorten or leave empty (direct drive).
    const int gears = static_cast<int>(gearRatios.size());
    if (gear >= gears) gear = std::max(0, gears - 1);
    float ratio = gear < 0 ? reverseRatio : gears > 0 ? gearRatios[static_cast<size_t>(gear)] : 1.0f;
    ratio *= finalDrive;
    rpm = Mathf::Clamp(wheelRpm * ratio, idleRpm, maxRpm);
    if (gear >= 0) {
        if (rpm > shiftUpRpm && gear + 1 < static_cast<int>(gearRatios.size())) ++gear;
        else if (rpm < shiftDownRpm && gear > 0) --gear;
    }

    float limit = gear < 0 ? maxReverseSpeed : maxSpeed;
    float torque = 0;
    if (std::fabs(forwardSpeed) < limit && drive != 0)
        torque = EngineTorqueAt(rpm) * drive * ratio * drivetrainEfficiency / std::max(1, driven);
    for (int i : {RearLeft, RearRight})
        if (auto& w = Wheels[static_cast<size_t>(i)]) w->SetMotorTorque(torque);
    for (int i : {FrontLeft, FrontRight})
        if (auto& w = Wheels[static_cast<size_t>(i)]) w->SetMotorTorque(0);

    // Brakes: service brakes from the pedal, the handbrake on the rear, the leaving
    // handbrake on all four.
    float front = service * brake * 40.0f, rear = service * brake * 25.0f;
    if (handbrake) rear = std::max(rear, brake * 100.0f);
    if (ExitCar) front = brake * 50.0f, rear = brake * 100.0f;
    for (int i : {FrontLeft, FrontRight})
        if (auto& w = Wheels[static_cast<size_t>(i)]) w->SetBrakeTorque(front);
    for (int i : {RearLeft, RearRight})
        if (auto& w = Wheels[static_cast<size_t>(i)]) w->SetBrakeTorque(rear);

    // The rear lets go under the handbrake; while leaving the car it keeps its grip.
    float rearStiffness = baseRearStiffness_;
    if (handbrake && !ExitCar) rearStiffness = handbrakeSidewaysStiffness;
    if (ExitCar && speed > 0.1f) rearStiffness = 1.0f;
    for (int i : {RearLeft, RearRight})
        if (auto& w = Wheels[static_cast<size_t>(i)]) {
            platform::WheelFrictionCurve c = w->sidewaysFriction();
            if (c.stiffness != rearStiffness) {
                c.stiffness = rearStiffness;
                w->SetSidewaysFriction(c);
            }
        }

    // Steering eases towards the wanted angle, which narrows as the car goes faster.
    float maxAngle = Mathf::Lerp(maxSteerAngle, highSpeedSteerAngle, std::fabs(forwardSpeed) / highSteerSpeed);
    steerAngle_ = Mathf::MoveTowards(steerAngle_, steerInput * maxAngle, steerRate * dt);
    for (int i : {FrontLeft, FrontRight})
        if (auto& w = Wheels[static_cast<size_t>(i)]) w->SetSteerAngle(steerAngle_);

    ApplyAntiRoll(FrontLeft, FrontRight);
    ApplyAntiRoll(RearLeft, RearRight);
    float s = v.magnitude();
    if (s > 0.1f) body_->AddForce(v * (-aeroDrag * s));
}

void VehicleController::FixedUpdate() {
    // A driven car never sleeps: its wheels' ground contacts (counted below) stay current.
    if (body_ && body_->IsSleeping()) body_->WakeUp();
    if (readInput) ReadInput();
    if (body_) speed = 3.0f * body_->velocity().magnitude();
    Drive(platform::Time::deltaTime());
    // While the player climbs out, the exit sequence counts the wheels on the ground.
    if (GUIControls::ExitCar) GUIControls::TotalColliders = groundedWheels();
}

void VehicleController::UpdateSpeedText() {
    if (!mphText_ && !lookedForText_) {
        lookedForText_ = true;
        if (GUIControls* hub = GUIControls::Find(); hub && hub->MPHText) mphText_ = hub->MPHText;
        else if (platform::SceneObject* o = scene().Find("MPHText")) mphText_ = o->GetComponent<platform::Text>();
    }
    if (!mphText_) return;
    int v = static_cast<int>(mph());
    if (v == shownMph_) return;
    shownMph_ = v;
    mphText_->text = std::to_string(v) + " mph";
}

void VehicleController::Update() {
    if (body_) speed = 3.0f * body_->velocity().magnitude();
    UpdateSpeedText();
    bool slow = mph() <= kFastMph;
    SpawnPolice::SpawnInt = slow ? 1 : 2;
    CarSpawnScript::CanSpawnCars2 = slow;
    CharacterWeapon::FireDistMultiplier = slow ? 1 : 3;
    if (EngineAudio) {
        // Pitch 0.6 at idle to 2.0 at the limiter; louder on the gas.
        EngineAudio->SetPitch(0.6f + 1.4f * (rpm - idleRpm) / (maxRpm - idleRpm));
        EngineAudio->SetVolume(0.45f + 0.35f * std::fabs(throttle));
    }
}

void VehicleController::LateUpdate() {
    for (size_t i = 0; i < 4; ++i) {
        if (!Wheels[i] || !WheelMeshes[i]) continue;
        Vector3 p;
        platform::Quaternion q;
        Wheels[i]->GetWorldPose(p, q);
        WheelMeshes[i]->SetPositionAndRotation(p, q);
    }
}
