#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// Tyre grip against slip. Evaluate gives the classic curve (rising to the extremum, then
// falling to the asymptote); the wheel uses it as the grip available before and after the
// tyre lets go, times stiffness. Slips are ratios (see WheelHit).
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    float Evaluate(float slip) const;
    // Friction coefficient the tyre can give at this slip: full extremum grip until the
    // extremum slip, then falling to the asymptote value.
    float Available(float slip) const;
};

// Suspension: spring (N/m), damper (N*s/m), rest point along the travel (0 = fully
// extended, 1 = fully compressed). At the rest point the spring carries the sprung mass.
struct JointSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

// Ground contact of a wheel. forwardSlip: (wheel surface speed - ground speed) over
// max(|ground speed|, 3 m/s), positive while spinning; sidewaysSlip: the angle (rad) of the
// sideways sliding speed against max(|forward speed|, 3 m/s), positive to the right.
struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0;  // suspension load, N
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

// Raycast-suspension wheel on a child of a rigid body. The ray runs from the mount point
// (transform + center) down the transform's -up for suspensionDistance + radius, honours
// the layer matrix and never hits its own body; the body receives suspension and tyre
// forces each physics step.
class WheelCollider : public Collider {
  public:
    ColliderKind kind() const override { return ColliderKind::Wheel; }

    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r > 0.01f ? r : 0.01f; }
    float suspensionDistance() const { return suspensionDistance_; }
    void SetSuspensionDistance(float d) { suspensionDistance_ = d > 0 ? d : 0; }
    const JointSpring& suspensionSpring() const { return spring_; }
    void SetSuspensionSpring(const JointSpring& s) { spring_ = s; }
    // Wheel mass (kg): sets the wheel's spin inertia 0.5 * mass * radius^2.
    float mass() const { return mass_; }
    void SetMass(float kg) { mass_ = kg > 0.01f ? kg : 0.01f; }
    // Height above the contact point (metres) at which tyre and suspension forces act.
    float forceAppPointDistance() const { return forceAppPointDistance_; }
    void SetForceAppPointDistance(float d) { forceAppPointDistance_ = d; }
    // Spin damping of the free wheel (N*m*s/rad).
    float wheelDampingRate() const { return dampingRate_; }
    void SetWheelDampingRate(float r) { dampingRate_ = r < 0 ? 0 : r; }

    float motorTorque() const { return motorTorque_; }  // N*m, positive drives forward
    void SetMotorTorque(float t) { motorTorque_ = t; }
    float brakeTorque() const { return brakeTorque_; }  // N*m, >= 0
    void SetBrakeTorque(float t) { brakeTorque_ = t < 0 ? 0 : t; }
    float steerAngle() const { return steerAngle_; }  // degrees about the transform's up
    void SetSteerAngle(float deg) { steerAngle_ = deg; }

    const WheelFrictionCurve& forwardFriction() const { return forwardFriction_; }
    void SetForwardFriction(const WheelFrictionCurve& c) { forwardFriction_ = c; }
    const WheelFrictionCurve& sidewaysFriction() const { return sidewaysFriction_; }
    void SetSidewaysFriction(const WheelFrictionCurve& c) { sidewaysFriction_ = c; }

    // Revolutions per minute of the wheel.
    float rpm() const;
    bool isGrounded() const { return grounded_; }
    // The mass this wheel carries at rest (kg), from the body's mass and wheel layout.
    float sprungMass() const { return sprungMass_; }
    bool GetGroundHit(WheelHit& hit) const;
    // Where to draw the wheel: hub position and rotation (steer, then spin about its axle).
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

    Vector3 ShapeHalfExtents() const override;
    Vector3 ClosestPointInShape(const Vector3& p) const override;
    float ShapeVolume() const override { return 0; }

  private:
    friend class WheelSolver;
    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    JointSpring spring_;
    float mass_ = 20.0f;
    float forceAppPointDistance_ = 0.0f;
    float dampingRate_ = 0.25f;
    float motorTorque_ = 0, brakeTorque_ = 0, steerAngle_ = 0;
    WheelFrictionCurve forwardFriction_{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    // Simulation state.
    float omega_ = 0;      // spin, rad/s, positive rolling forward
    float spinAngle_ = 0;  // degrees, for drawing
    float extension_ = 0;  // hub distance below the mount point, metres
    float sprungMass_ = 0;
    bool grounded_ = false;
    WheelHit hit_;
};

}  // namespace platform
