/*
 * Gives the collider base an axis-aligned box in the shape's own frame; half extents with scale
 * applied feed both the clamp and the volume.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/scene/Transform.h"

namespace platform {

void BoxCollider::SetSize(const Vector3& s) {
    if (s.x == size_.x && s.y == size_.y && s.z == size_.z) return;
    size_ = s;
    ShapeChanged();
}

Vector3 BoxCollider::ShapeHalfExtents() const {
    Vector3 sc = transform().lossyScale();
    // fabs keeps a mirrored scale usable: size 2 at scale -3 gives 3, so the clamp range below
    // never turns inside out.
    return {std::fabs(size_.x * sc.x) * 0.5f, std::fabs(size_.y * sc.y) * 0.5f,
            std::fabs(size_.z * sc.z) * 0.5f};
}

Vector3 BoxCollider::ClosestPointInShape(const Vector3& p) const {
    Vector3 he = ShapeHalfExtents();
    return {Mathf::Clamp(p.x, -he.x, he.x), Mathf::Clamp(p.y, -he.y, he.y), Mathf::Clamp(p.z, -he.z, he.z)};
}

float BoxCollider::ShapeVolume() const {
    Vector3 he = ShapeHalfExtents();
    return 8.0f * he.x * he.y * he.z;
}

}  // namespace platform
