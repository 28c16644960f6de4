/*
 * Stores the arrays of a mesh and derives its bounds and normals from them. Setters take their
 * data by value, move it in and end in Touch, which gives the mesh a new version, so the renderer
 * can compare id and version with what it last uploaded. New positions refresh the bounds but
 * leave the normals as they were until they are set or recalculated. Array lengths are not checked
 * against each other here.
 */
#include "platform/render/Mesh.h"

#include <atomic>

namespace platform {

namespace {
// Edits of any mesh get a fresh number, so a reused id can never look unchanged.
std::atomic<uint64_t> nextVersion{1};
const std::vector<int> kNoTriangles;
}  // namespace

Mesh::Mesh() = default;
Mesh::Mesh(std::string n) : name(std::move(n)) {}
// id_ and version_ are left to their initialisers, so the copy counts as a new mesh, at version 1.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices_(o.vertices_), normals_(o.normals_), uv_(o.uv_), colors_(o.colors_),
      submeshes_(o.submeshes_), bounds_(o.bounds_) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    vertices_ = o.vertices_;
    normals_ = o.normals_;
    uv_ = o.uv_;
    colors_ = o.colors_;
    submeshes_ = o.submeshes_;
    bounds_ = o.bounds_;
    // The id stays the same across assignment, so only the new version shows that the contents
    // changed.
    Touch();
    return *this;
}

// Increments before reading: the first edit gets 2, never the 1 that an unedited mesh starts with.
void Mesh::Touch() { version_ = ++nextVersion; }

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    Touch();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    Touch();
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Touch();
}
void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    submeshes_.resize(static_cast<size_t>(count < 0 ? 0 : count));
    Touch();
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    // An unknown sub-mesh reads as an empty list, which outlives the call because it is a
    // file-level constant.
    if (submesh < 0 || submesh >= subMeshCount()) return kNoTriangles;
    return submeshes_[static_cast<size_t>(submesh)];
}

void Mesh::SetTriangles(std::vector<int> indices, int submesh) {
    if (submesh < 0) return;
    if (submesh >= subMeshCount()) submeshes_.resize(static_cast<size_t>(submesh) + 1);
    submeshes_[static_cast<size_t>(submesh)] = std::move(indices);
    Touch();
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

int Mesh::triangleCount() const {
    size_t n = 0;
    for (auto& s : submeshes_) n += s.size() / 3;
    return static_cast<int>(n);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size());
    const int count = vertexCount();
    for (auto& s : submeshes_) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            int a = s[i], b = s[i + 1], c = s[i + 2];
            // A triangle with a bad index is skipped whole, as it would read and write outside the
            // arrays.
            if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
            // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out.
            Vector3 f = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // The cross product's length is twice the triangle's area, so adding it unnormalised
            // lets large faces weigh more.
            n[a] += f;
            n[b] += f;
            n[c] += f;
        }
    }
    for (auto& v : n) v = v.normalized();
    normals_ = std::move(n);
    Touch();
}

void Mesh::RecalculateBounds() {
    // Without vertices there is no first point to start the minimum and maximum from.
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (auto& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    submeshes_.clear();
    bounds_ = Bounds();
    Touch();
}

}  // namespace platform
