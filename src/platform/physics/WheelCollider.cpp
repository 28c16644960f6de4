/*
 * Evaluates tyre friction curves and turns the state WheelSolver leaves in the wheel into readings
 * for callers. Spin, extension and contact date from the last solve, while the pose also uses the
 * current transform and steer angle.
 */
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/scene/Transform.h"

namespace platform {

float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    // An extremum slip of 0 would divide by zero, so the peak value is returned instead.
    if (s <= extremumSlip) return extremumSlip > 0 ? extremumValue * s / extremumSlip : extremumValue;
    // With slips 0.4 and 0.8 and values 1 and 0.5, a slip of 0.6 lies halfway and gives 0.75.
    if (s < asymptoteSlip)
        return Mathf::Lerp(extremumValue, asymptoteValue,
                           (s - extremumSlip) / (asymptoteSlip - extremumSlip));
    return asymptoteValue;
}

float WheelFrictionCurve::Available(float slip) const {
    float s = std::fabs(slip);
    if (s <= extremumSlip) return extremumValue;
    if (s < asymptoteSlip)
        return Mathf::Lerp(extremumValue, asymptoteValue,
                           (s - extremumSlip) / (asymptoteSlip - extremumSlip));
    return asymptoteValue;
}

float WheelCollider::rpm() const { return omega_ * 60.0f / (2.0f * Mathf::PI); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // In the air the caller's hit is left untouched, so check the result before reading it.
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    // The extension is subtracted after the transform, in world metres, so object scale affects
    // the mount point but not the travel.
    position = t.TransformPoint(center()) - t.up() * extension_;
    // The rightmost rotation acts first: spin about the axle, then steer, then the object's own
    // rotation. Swapping the first two would make the axle wobble.
    rotation = t.rotation() * Quaternion::AngleAxis(steerAngle_, Vector3::up()) *
               Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

Vector3 WheelCollider::ShapeHalfExtents() const { return {radius_, radius_, radius_}; }

Vector3 WheelCollider::ClosestPointInShape(const Vector3& p) const {
    float m = p.magnitude();
    return m <= radius_ ? p : p * (radius_ / m);
}

}  // namespace platform
