#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace platform {

class WheelCollider;
class Collider;

// The state of a wheeled body the solver works on: velocities already include this
// step's gravity; inverse inertia is world space, row major.
struct WheelBody {
    Vector3 v, w;
    Vector3 com;
    float invMass = 0;
    Vector3 linearFactor = Vector3::one();
    float invI[9] = {};
    Vector3 gravity;

    Vector3 MulInvI(const Vector3& a) const {
        return {invI[0] * a.x + invI[1] * a.y + invI[2] * a.z, invI[3] * a.x + invI[4] * a.y + invI[5] * a.z,
                invI[6] * a.x + invI[7] * a.y + invI[8] * a.z};
    }
    void ApplyImpulse(const Vector3& j, const Vector3& r) {
        v += Vector3::Scale(j, linearFactor) * invMass;
        w += MulInvI(Vector3::Cross(r, j));
    }
    Vector3 PointVelocity(const Vector3& r) const { return v + Vector3::Cross(w, r); }
    // Inverse of the mass a unit impulse along d at offset r meets.
    float InvMassAlong(const Vector3& d, const Vector3& r) const {
        Vector3 rd = Vector3::Cross(r, d);
        return invMass * Vector3::Dot(d, Vector3::Scale(d, linearFactor)) + Vector3::Dot(rd, MulInvI(rd));
    }
};

// What a wheel ray found.
struct WheelGroundHit {
    Vector3 point, normal;
    float distance = 0;
    Collider* collider = nullptr;
    Vector3 groundVelocity;      // of the hit point, when the ground moves
    void* groundBody = nullptr;  // the world's handle for pushing the ground back
};

// The world side of the wheel solver: casts the wheel rays.
class WheelGround {
  public:
    virtual ~WheelGround() = default;
    virtual bool Cast(const WheelCollider& wheel, const Vector3& origin, const Vector3& dir, float length,
                      WheelGroundHit& hit) = 0;
};

// Impulse the solver wants applied at a world point this step.
struct WheelImpulse {
    Vector3 impulse;
    Vector3 point;
    void* groundBody = nullptr;
};

// Raycast wheels of one body: spring-damper suspension and a tyre model solved as
// velocity constraints (brake, rolling, sideways) with grip limited by the friction
// curves on an ellipse, so that a parked car stays put and the step stays stable at 50 Hz.
class WheelSolver {
  public:
    static void Solve(const std::vector<WheelCollider*>& wheels, WheelBody& body, float dt,
                      WheelGround& ground, std::vector<WheelImpulse>& out);
};

}  // namespace platform
