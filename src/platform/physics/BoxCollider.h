#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// Box of `size` metres (before scale) around `center`.
class BoxCollider : public Collider {
  public:
    ColliderKind kind() const override { return ColliderKind::Box; }
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);

    Vector3 ShapeHalfExtents() const override;
    Vector3 ClosestPointInShape(const Vector3& p) const override;
    float ShapeVolume() const override;

  private:
    Vector3 size_ = Vector3::one();
};

}  // namespace platform
