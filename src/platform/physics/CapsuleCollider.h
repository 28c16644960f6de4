#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// Capsule along local axis `direction` (0 = x, 1 = y, 2 = z): total `height` metres
// including both end caps, `radius` metres.
class CapsuleCollider : public Collider {
  public:
    ColliderKind kind() const override { return ColliderKind::Capsule; }
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    // With scale applied: radius and half the length of the inner segment.
    float scaledRadius() const;
    float scaledHalfSegment() const;

    Vector3 ShapeHalfExtents() const override;
    Vector3 ClosestPointInShape(const Vector3& p) const override;
    float ShapeVolume() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace platform
