#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// Sphere of `radius` metres around `center`; scales by the largest scale axis.
class SphereCollider : public Collider {
  public:
    ColliderKind kind() const override { return ColliderKind::Sphere; }
    float radius() const { return radius_; }
    void SetRadius(float r);
    float scaledRadius() const;

    Vector3 ShapeHalfExtents() const override;
    Vector3 ClosestPointInShape(const Vector3& p) const override;
    float ShapeVolume() const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace platform
