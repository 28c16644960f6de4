#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Bounds.h"
#include "platform/render/InstanceId.h"

namespace platform {

// Triangle mesh data on the CPU: positions, normals, uvs, optional vertex colours and one
// index list per sub-mesh (sub-mesh i is drawn with the renderer's material i). Triangles are
// clockwise seen from their front side, as the left-handed world expects. Meshes are shared
// between renderers through shared_ptr; the renderer re-uploads one whenever version() moves.
class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> v);
    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> n);
    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUVs(std::vector<Vector2> uv);
    // Empty, or one per vertex (multiplied with the material colour).
    const std::vector<Color>& colors() const { return colors_; }
    void SetColors(std::vector<Color> c);
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    // Grows or shrinks the sub-mesh list; new ones are empty.
    void SetSubMeshCount(int count);
    const std::vector<int>& GetTriangles(int submesh) const;
    // Grows the sub-mesh list when needed. Indices out of range are the caller's fault and are
    // dropped with their triangle at upload.
    void SetTriangles(std::vector<int> indices, int submesh = 0);
    // All sub-meshes' indices, in order.
    std::vector<int> triangles() const;
    int triangleCount() const;

    // Smooth normals from the triangles (area-weighted, shared vertices averaged).
    void RecalculateNormals();
    void RecalculateBounds();
    // Local box of the vertices (kept up to date by SetVertices).
    const Bounds& bounds() const { return bounds_; }
    void Clear();

    // Unique per mesh object; version() changes on every edit.
    uint64_t id() const { return id_.value(); }
    uint64_t version() const { return version_; }

private:
    void Touch();

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<int>> submeshes_;
    Bounds bounds_;
    InstanceId<Mesh> id_;
    uint64_t version_ = 1;
};

}  // namespace platform
