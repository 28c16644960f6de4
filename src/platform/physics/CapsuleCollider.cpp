/*
 * Models a capsule as an inner segment on one axis, thickened by a radius; extents, nearest point
 * and volume all come from those two scaled values.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/scene/Transform.h"

namespace platform {

void CapsuleCollider::SetRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (h == height_) return;
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Clamped because the axis later indexes vector components.
    axis = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
    if (axis == direction_) return;
    direction_ = axis;
    ShapeChanged();
}

float CapsuleCollider::scaledRadius() const {
    Vector3 s = transform().lossyScale();
    // The two axes across the capsule; the larger scale wins so the section stays round. Scale (2,
    // 3, 1), radius 0.5, direction 1 gives radius 1.
    float a = std::fabs(s[(direction_ + 1) % 3]), b = std::fabs(s[(direction_ + 2) % 3]);
    return std::fabs(radius_) * std::max(a, b);
}

float CapsuleCollider::scaledHalfSegment() const {
    float h = std::fabs(height_ * transform().lossyScale()[direction_]);
    // With that scale and height 2, 6 * 0.5 - 1 leaves 2. A capsule shorter than its diameter gets
    // 0 and becomes a sphere.
    return std::max(0.0f, h * 0.5f - scaledRadius());
}

Vector3 CapsuleCollider::ShapeHalfExtents() const {
    float r = scaledRadius();
    Vector3 he{r, r, r};
    he[direction_] = r + scaledHalfSegment();
    return he;
}

Vector3 CapsuleCollider::ClosestPointInShape(const Vector3& p) const {
    float r = scaledRadius(), hs = scaledHalfSegment();
    Vector3 axis;
    axis[direction_] = Mathf::Clamp(p[direction_], -hs, hs);
    Vector3 d = p - axis;
    float m = d.magnitude();
    // The division runs only when m exceeds r, so m is never zero here.
    return m <= r ? p : axis + d * (r / m);
}

float CapsuleCollider::ShapeVolume() const {
    float r = scaledRadius(), hs = scaledHalfSegment();
    return Mathf::PI * r * r * (2.0f * hs + 4.0f / 3.0f * r);
}

}  // namespace platform
