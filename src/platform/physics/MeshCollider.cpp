/*
 * Stores a triangle mesh and answers size, nearest-point and volume queries from the box around
 * its scaled vertices, not from its triangles. Each such query walks the whole vertex list again
 * through LocalBox.
 */
#include "platform/physics/MeshCollider.h"

#include <cmath>

#include "platform/scene/Transform.h"

namespace platform {

namespace {
void LocalBox(const MeshCollider& m, Vector3& lo, Vector3& hi) {
    Vector3 s = m.transform().lossyScale();
    lo = hi = Vector3::zero();
    bool first = true;
    for (const Vector3& v : m.vertices()) {
        // Scaled before taking min and max, since a negative scale swaps which vertex is lowest.
        Vector3 p = Vector3::Scale(v, s);
        // The first vertex seeds the box, so the origin is not drawn in; an empty mesh keeps a
        // zero box.
        lo = first ? p : Vector3::Min(lo, p);
        hi = first ? p : Vector3::Max(hi, p);
        first = false;
    }
}
}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // A trailing partial triangle or an index past the end would read outside the mesh.
    indices_.resize(vertices_.empty() ? 0 : indices_.size() - indices_.size() % 3);
    // Indices remain only when there are vertices, so vertex 0 exists as the replacement. The
    // triangle count stays the same.
    for (uint32_t& i : indices_)
        if (i >= vertices_.size()) i = 0;
    // Raised before ShapeChanged, so the world is notified with the new version already in place.
    ++version_;
    ShapeChanged();
}

void MeshCollider::SetConvex(bool on) {
    if (on == convex_) return;
    convex_ = on;
    ShapeChanged();
}

Vector3 MeshCollider::ShapeHalfExtents() const {
    Vector3 lo, hi;
    LocalBox(*this, lo, hi);
    return (hi - lo) * 0.5f;
}

Vector3 MeshCollider::ShapeBoxCenter() const {
    Vector3 lo, hi;
    LocalBox(*this, lo, hi);
    return (hi + lo) * 0.5f;
}

Vector3 MeshCollider::ClosestPointInShape(const Vector3& p) const {
    Vector3 lo, hi;
    LocalBox(*this, lo, hi);
    return Vector3::Min(Vector3::Max(p, lo), hi);
}

float MeshCollider::ShapeVolume() const {
    Vector3 he = ShapeHalfExtents();
    return 8.0f * he.x * he.y * he.z;
}

}  // namespace platform
