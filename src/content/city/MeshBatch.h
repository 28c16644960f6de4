#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

namespace content::city {

// Geometry collected for one material, turned into one mesh at the end: the city's static
// pieces are merged like this so that the renderer draws a few hundred meshes, not tens of
// thousands. Vertex colours tint the shared material per piece.
class MeshBatch {
public:
    // A flat quad, corners in order round its edge; the winding is chosen so that it faces
    // along `normal`.
    void AddQuad(const platform::Vector3& a, const platform::Vector3& b, const platform::Vector3& c,
                 const platform::Vector3& d, const platform::Vector3& normal, const platform::Vector2& uva,
                 const platform::Vector2& uvb, const platform::Vector2& uvc, const platform::Vector2& uvd,
                 const platform::Color& color);
    void AddQuad(const platform::Vector3& a, const platform::Vector3& b, const platform::Vector3& c,
                 const platform::Vector3& d, const platform::Vector3& normal, const platform::Color& color);
    // Axis-aligned box; `faces` bits: 1 -x, 2 +x, 4 -y, 8 +y, 16 -z, 32 +z. UVs in metres
    // divided by `uvScale` (u along the face, v up the face; top and bottom use x and z).
    void AddBox(const platform::Vector3& min, const platform::Vector3& max, const platform::Color& color,
                int faces = 63, platform::Vector2 uvScale = {1, 1});
    // A box turned about y by `yawDeg` round its centre.
    void AddOrientedBox(const platform::Vector3& center, const platform::Vector3& size, float yawDeg,
                        const platform::Color& color);
    // Copies a mesh moved by `m` (normals turned with it).
    void AddMesh(const platform::Mesh& mesh, const platform::Matrix4x4& m, const platform::Color& color);
    // Low-poly shapes for props (centred on the base for the cylinder and the cone).
    void AddCylinder(const platform::Vector3& base, float radius, float height, int sides, const platform::Color& color,
                     float topRadius = -1);
    void AddSphere(const platform::Vector3& center, const platform::Vector3& radii, int sides, const platform::Color& color);
    // A triangular roof prism over [min, max]: ridge along x when `ridgeAlongX`.
    void AddGable(const platform::Vector3& min, const platform::Vector3& max, bool ridgeAlongX, const platform::Color& color);

    bool empty() const { return indices_.empty(); }
    size_t vertexCount() const { return vertices_.size(); }
    std::shared_ptr<platform::Mesh> Build(const std::string& name) const;
    // Raw triangles, for a mesh collider.
    const std::vector<platform::Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    int Vertex(const platform::Vector3& p, const platform::Vector3& n, const platform::Vector2& uv,
               const platform::Color& c);
    std::vector<platform::Vector3> vertices_, normals_;
    std::vector<platform::Vector2> uvs_;
    std::vector<platform::Color> colors_;
    std::vector<int> indices_;
};

}  // namespace content::city
