#include "platform/physics/WheelSolver.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

// Rolling resistance as a fraction of the load: enough to hold a car on flat ground
// once it stops, small enough that a coasting car keeps most of its speed (0.15 m/s^2).
constexpr float kRollingResistance = 0.015f;
// Gauss-Seidel passes over the wheels; 8 settles four wheels sharing one body.
constexpr int kIterations = 8;
// Fraction of bump-stop penetration pushed out per step.
constexpr float kBumpStopBias = 0.2f;
// Speed under which slips are measured against this floor instead (m/s), so that slow
// wheels do not report huge slips.
constexpr float kSlipSpeedFloor = 3.0f;

struct WheelWork {
    WheelCollider* wheel = nullptr;
    bool grounded = false;
    WheelGroundHit hit;
    Vector3 up, fwd, side, app, r;
    float load = 0;         // N
    float compression = 0;  // metres beyond the bump stop
    float kLong = 0, kSide = 0, kUp = 0;
    float maxLong = 0, maxSide = 0;  // friction impulse limits, N*s
    float accLong = 0, accSide = 0, accBrake = 0, accBump = 0;
    float brakeLimit = 0;
    float invIw = 0;
    Vector3 impulse;
};

// Mass each wheel carries so that the loads balance about the centre of mass: the
// least-change correction of an even split (two lever equations, x and z).
void SprungMasses(const std::vector<WheelWork>& work, const WheelBody& body, float mass,
                  std::vector<float>& out) {
    size_t n = work.size();
    out.assign(n, n ? mass / static_cast<float>(n) : 0.0f);
    if (n < 2) return;
    // Lever arms in the body's horizontal plane, taken on the world axes of the first
    // wheel's frame (forward and right).
    Vector3 fwd = work[0].fwd, right = work[0].side;
    thread_local std::vector<float> ax, az;
    ax.resize(n);
    az.resize(n);
    float sxx = 0, sxz = 0, szz = 0, bx = 0, bz = 0;
    for (size_t i = 0; i < n; ++i) {
        Vector3 d = work[i].app - body.com;
        ax[i] = Vector3::Dot(d, right);
        az[i] = Vector3::Dot(d, fwd);
        sxx += ax[i] * ax[i];
        sxz += ax[i] * az[i];
        szz += az[i] * az[i];
        bx -= ax[i] * out[i];
        bz -= az[i] * out[i];
    }
    // Regularised 2x2 solve: a two-wheeler has no lateral lever at all.
    const float eps = 1e-4f;
    sxx += eps;
    szz += eps;
    float det = sxx * szz - sxz * sxz;
    if (std::fabs(det) < 1e-9f) return;
    float lx = (bx * szz - bz * sxz) / det;
    float lz = (sxx * bz - sxz * bx) / det;
    float total = 0;
    for (size_t i = 0; i < n; ++i) {
        out[i] = std::max(0.0f, out[i] + ax[i] * lx + az[i] * lz);
        total += out[i];
    }
    if (total > 1e-6f)
        for (auto& m : out) m *= mass / total;
}

}  // namespace

void WheelSolver::Solve(const std::vector<WheelCollider*>& wheels, WheelBody& body, float dt,
                        WheelGround& ground, std::vector<WheelImpulse>& out) {
    if (wheels.empty() || dt <= 0) return;
    // Kept between calls: the solver runs for every car every step.
    thread_local std::vector<WheelWork> work;
    thread_local std::vector<float> sprung;
    work.clear();
    const float g = body.gravity.magnitude();
    const float bodyMass = body.invMass > 0 ? 1.0f / body.invMass : 0.0f;

    // Rays and frames.
    for (WheelCollider* w : wheels) {
        WheelWork k;
        k.wheel = w;
        const Transform& t = w->transform();
        Quaternion rot = t.rotation() * Quaternion::AngleAxis(w->steerAngle_, Vector3::up());
        k.up = t.up();
        Vector3 mount = t.TransformPoint(w->center());
        float reach = w->suspensionDistance_ + w->radius_;
        k.grounded = ground.Cast(*w, mount, -k.up, reach, k.hit);
        Vector3 wheelFwd = rot * Vector3::forward();
        if (k.grounded) {
            Vector3 n = k.hit.normal;
            k.fwd = Vector3::ProjectOnPlane(wheelFwd, n).normalized();
            if (k.fwd.sqrMagnitude() < 0.5f) k.fwd = Vector3::Cross(rot * Vector3::right(), n).normalized();
            k.side = Vector3::Cross(n, k.fwd).normalized();
            w->extension_ = Mathf::Clamp(k.hit.distance - w->radius_, 0.0f, w->suspensionDistance_);
            k.compression = std::max(0.0f, w->radius_ - k.hit.distance);
            k.app = k.hit.point + k.up * w->forceAppPointDistance_;
        } else {
            k.fwd = wheelFwd;
            k.side = rot * Vector3::right();
            w->extension_ = w->suspensionDistance_;
            k.app = mount - k.up * (w->suspensionDistance_ + w->radius_);
        }
        k.r = k.app - body.com;
        k.invIw = 1.0f / (0.5f * w->mass_ * w->radius_ * w->radius_);
        work.push_back(k);
    }

    SprungMasses(work, body, bodyMass, sprung);

    // Suspension springs, wheel drive and limits.
    for (size_t i = 0; i < work.size(); ++i) {
        WheelWork& k = work[i];
        WheelCollider* w = k.wheel;
        w->sprungMass_ = sprung[i];
        // Free spin: motor torque and spin damping act on the wheel alone.
        w->omega_ += (w->motorTorque_ - w->dampingRate_ * w->omega_) * dt * k.invIw;
        k.brakeLimit = w->brakeTorque_ * dt;
        if (!k.grounded) continue;
        const JointSpring& s = w->spring_;
        float travel = w->suspensionDistance_;
        float compression = travel - w->extension_;  // 0 = fully extended
        Vector3 rel = body.PointVelocity(k.r) - k.hit.groundVelocity;
        float compressionSpeed = -Vector3::Dot(rel, k.up);
        float f = sprung[i] * g + s.spring * (compression - s.targetPosition * travel) +
                  s.damper * compressionSpeed;
        k.load = std::max(0.0f, f);
        Vector3 j = k.up * (k.load * dt);
        body.ApplyImpulse(j, k.r);
        k.impulse += j;
        k.kLong = body.InvMassAlong(k.fwd, k.r) + w->radius_ * w->radius_ * k.invIw;
        k.kSide = body.InvMassAlong(k.side, k.r);
        k.kUp = body.InvMassAlong(k.up, k.r);
        k.brakeLimit += kRollingResistance * k.load * w->radius_ * dt;
    }

    // Velocity constraints, solved together so that several wheels share the body.
    for (int it = 0; it < kIterations; ++it) {
        for (WheelWork& k : work) {
            WheelCollider* w = k.wheel;
            // Brake (and rolling resistance on the ground): stop the wheel's spin.
            if (k.brakeLimit > 0) {
                float lambda = -w->omega_ / k.invIw;
                float old = k.accBrake;
                k.accBrake = Mathf::Clamp(old + lambda, -k.brakeLimit, k.brakeLimit);
                w->omega_ += (k.accBrake - old) * k.invIw;
            }
            if (!k.grounded) continue;
            // Bump stop: no further compression once the hub reaches the mount.
            if (k.compression > 0 && k.kUp > 0) {
                Vector3 rel = body.PointVelocity(k.r) - k.hit.groundVelocity;
                float target = kBumpStopBias * k.compression / dt;
                float lambda = (target - Vector3::Dot(rel, k.up)) / k.kUp;
                float old = k.accBump;
                k.accBump = std::max(0.0f, old + lambda);
                Vector3 j = k.up * (k.accBump - old);
                body.ApplyImpulse(j, k.r);
                k.impulse += j;
            }
            float load = k.load + k.accBump / dt;
            k.maxLong = load * dt * w->forwardFriction_.stiffness *
                        w->forwardFriction_.Available(w->hit_.forwardSlip);
            k.maxSide = load * dt * w->sidewaysFriction_.stiffness *
                        w->sidewaysFriction_.Available(w->hit_.sidewaysSlip);
            if (k.maxLong <= 0 && k.maxSide <= 0) continue;
            Vector3 rel = body.PointVelocity(k.r) - k.hit.groundVelocity;
            float oldLong = k.accLong, oldSide = k.accSide;
            // Rolling: tyre surface speed equals ground speed.
            float cLong = Vector3::Dot(rel, k.fwd) - w->omega_ * w->radius_;
            float newLong = oldLong - cLong / k.kLong;
            float cSide = Vector3::Dot(rel, k.side);
            float newSide = k.kSide > 0 ? oldSide - cSide / k.kSide : oldSide;
            // Grip ellipse.
            float ex = k.maxLong > 0 ? newLong / k.maxLong : (newLong != 0 ? 1e9f : 0.0f);
            float ey = k.maxSide > 0 ? newSide / k.maxSide : (newSide != 0 ? 1e9f : 0.0f);
            float e = ex * ex + ey * ey;
            if (e > 1.0f) {
                float s = 1.0f / std::sqrt(e);
                newLong = k.maxLong > 0 ? newLong * s : 0.0f;
                newSide = k.maxSide > 0 ? newSide * s : 0.0f;
            }
            k.accLong = newLong;
            k.accSide = newSide;
            Vector3 j = k.fwd * (newLong - oldLong) + k.side * (newSide - oldSide);
            body.ApplyImpulse(j, k.r);
            w->omega_ -= (newLong - oldLong) * w->radius_ * k.invIw;
            k.impulse += j;
        }
    }

    // Report and hand the impulses to the world.
    for (WheelWork& k : work) {
        WheelCollider* w = k.wheel;
        w->grounded_ = k.grounded;
        w->spinAngle_ = std::fmod(w->spinAngle_ + w->omega_ * dt * Mathf::Rad2Deg, 360.0f);
        if (!k.grounded) {
            w->hit_ = WheelHit{};
            continue;
        }
        Vector3 rel = body.PointVelocity(k.r) - k.hit.groundVelocity;
        float vLong = Vector3::Dot(rel, k.fwd);
        float vSide = Vector3::Dot(rel, k.side);
        float ref = std::max(std::fabs(vLong), kSlipSpeedFloor);
        WheelHit& h = w->hit_;
        h.point = k.hit.point;
        h.normal = k.hit.normal;
        h.forwardDir = k.fwd;
        h.sidewaysDir = k.side;
        h.force = k.load + k.accBump / dt;
        h.collider = k.hit.collider;
        h.forwardSlip = (w->omega_ * w->radius_ - vLong) / ref;
        h.sidewaysSlip = std::atan2(vSide, ref);
        out.push_back({k.impulse, k.app, k.hit.groundBody});
    }
}

}  // namespace platform
