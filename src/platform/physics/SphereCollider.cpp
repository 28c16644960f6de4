/*
 * Derives a sphere's extents, nearest point and volume from scaledRadius, which reads the
 * transform's scale on each call, so nothing here is cached.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/scene/Transform.h"

namespace platform {

void SphereCollider::SetRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

float SphereCollider::scaledRadius() const {
    Vector3 s = transform().lossyScale();
    // Absolute values keep mirrored scales positive: radius 0.5 under scale (1, -3, 2) gives 1.5.
    return std::fabs(radius_) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Vector3 SphereCollider::ShapeHalfExtents() const {
    float r = scaledRadius();
    return {r, r, r};
}

Vector3 SphereCollider::ClosestPointInShape(const Vector3& p) const {
    float r = scaledRadius(), m = p.magnitude();
    // Points inside come back unchanged, which also keeps a zero length out of the division.
    return m <= r ? p : p * (r / m);
}

float SphereCollider::ShapeVolume() const {
    float r = scaledRadius();
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

}  // namespace platform
