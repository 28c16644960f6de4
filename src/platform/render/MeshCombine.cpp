/*
 * Merges placed meshes into one by gathering everything in local arrays and writing the target
 * last. A first pass over the pieces finds which optional attributes are present and how many
 * vertices there will be; a second appends each piece, shifting its indices past the vertices
 * already there. Both passes must skip the same pieces, or the reserved sizes would not match what
 * is appended.
 */
#include "platform/render/MeshCombine.h"

#include "platform/render/Mesh.h"

namespace platform {

namespace {
// Compares exactly, so a matrix that is off by rounding takes the general path, with nearly the
// same result.
bool IsIdentity(const Matrix4x4& m) {
    const Matrix4x4 id;
    for (int i = 0; i < 16; ++i)
        if (m.m[i] != id.m[i]) return false;
    return true;
}

// Determinant of the upper-left 3x3 part; it is negative when the matrix mirrors, as a scale of
// (-1, 1, 1) gives -1.
float Det3(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}
}  // namespace

void CombineMeshes(Mesh& into, const std::vector<CombineInstance>& pieces, bool mergeSubMeshes) {
    // One piece with an attribute is enough to make the merged mesh carry it for all its vertices.
    bool anyNormals = false, anyUvs = false, anyColors = false;
    size_t vertexTotal = 0;
    for (const CombineInstance& p : pieces) {
        if (!p.mesh || p.mesh->vertexCount() == 0) continue;
        vertexTotal += static_cast<size_t>(p.mesh->vertexCount());
        anyNormals |= !p.mesh->normals().empty();
        anyUvs |= !p.mesh->uv().empty();
        anyColors |= !p.mesh->colors().empty();
    }
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<std::vector<int>> submeshes;
    vertices.reserve(vertexTotal);
    if (anyNormals) normals.reserve(vertexTotal);
    if (anyUvs) uvs.reserve(vertexTotal);
    if (anyColors) colors.reserve(vertexTotal);
    // The single shared list exists before the loop, so submeshes.back() below is valid for every
    // piece.
    if (mergeSubMeshes) submeshes.emplace_back();

    for (const CombineInstance& p : pieces) {
        if (!p.mesh || p.mesh->vertexCount() == 0) continue;
        const Mesh& m = *p.mesh;
        // Offset for this piece's indices: after a first piece of 4 vertices, index 2 of the
        // second becomes 6.
        const int base = static_cast<int>(vertices.size());
        const size_t n = static_cast<size_t>(m.vertexCount());
        // Pieces already in the merged object's space (the city's, all at the origin) are copied.
        const bool identity = IsIdentity(p.transform);
        // Still needed for an identity piece whose normals are too few, since that one goes
        // through the loop below.
        const Matrix4x4 normalMatrix = identity ? Matrix4x4() : p.transform.inverse().transpose();
        if (identity)
            vertices.insert(vertices.end(), m.vertices().begin(), m.vertices().end());
        else
            for (size_t i = 0; i < n; ++i) vertices.push_back(p.transform.MultiplyPoint3x4(m.vertices()[i]));
        // A filler is pushed for each vertex without a normal, uv or colour, which keeps the
        // arrays parallel; one gap would shift the values of all later pieces.
        if (anyNormals) {
            if (identity && m.normals().size() == n)
                normals.insert(normals.end(), m.normals().begin(), m.normals().end());
            else
                for (size_t i = 0; i < n; ++i)
                    normals.push_back(i < m.normals().size()
                                          ? normalMatrix.MultiplyVector(m.normals()[i]).normalized()
                                          : Vector3::up());
        }
        if (anyUvs)
            for (size_t i = 0; i < n; ++i) uvs.push_back(i < m.uv().size() ? m.uv()[i] : Vector2());
        if (anyColors)
            for (size_t i = 0; i < n; ++i) colors.push_back(i < m.colors().size() ? m.colors()[i] : Color::white());
        // A mirroring matrix turns the triangles round: swap two corners so fronts stay fronts.
        const bool mirrored = Det3(p.transform) < 0;
        for (int s = 0; s < m.subMeshCount(); ++s) {
            if (!mergeSubMeshes) submeshes.emplace_back();
            std::vector<int>& out = submeshes.back();
            const std::vector<int>& tris = m.GetTriangles(s);
            // Leftover indices that do not make a full triangle are dropped. A mirrored triangle
            // 0, 1, 2 is written as 0, 2, 1.
            for (size_t t = 0; t + 2 < tris.size(); t += 3) {
                out.push_back(base + tris[t]);
                out.push_back(base + tris[t + (mirrored ? 2 : 1)]);
                out.push_back(base + tris[t + (mirrored ? 1 : 2)]);
            }
        }
    }
    // The target is cleared only after all pieces have been read, so it may itself be one of them.
    into.Clear();
    into.SetVertices(std::move(vertices));
    if (anyNormals) into.SetNormals(std::move(normals));
    if (anyUvs) into.SetUVs(std::move(uvs));
    if (anyColors) into.SetColors(std::move(colors));
    into.SetSubMeshCount(static_cast<int>(submeshes.size()));
    for (size_t s = 0; s < submeshes.size(); ++s) into.SetTriangles(std::move(submeshes[s]), static_cast<int>(s));
}

}  // namespace platform
