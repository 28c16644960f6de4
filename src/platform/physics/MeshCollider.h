#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

// Triangle mesh given by the content (vertices in local space, three indices a triangle).
// Static meshes collide as triangles; on a rigid body, or with `convex` set, the mesh
// collides as its convex hull.
class MeshCollider : public Collider {
  public:
    ColliderKind kind() const override { return ColliderKind::Mesh; }
    void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    bool convex() const { return convex_; }
    void SetConvex(bool on);
    // Bumped on every mesh change so the world knows when to rebuild.
    uint32_t meshVersion() const { return version_; }

    Vector3 ShapeHalfExtents() const override;
    Vector3 ClosestPointInShape(const Vector3& p) const override;
    float ShapeVolume() const override;
    Vector3 ShapeBoxCenter() const override;

  private:
    std::vector<Vector3> vertices_;
    std::vector<uint32_t> indices_;
    bool convex_ = false;
    uint32_t version_ = 0;
};

}  // namespace platform
