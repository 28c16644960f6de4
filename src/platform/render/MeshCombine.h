#pragma once

#include <memory>
#include <vector>

#include "platform/math/Matrix4x4.h"

namespace platform {

class Mesh;

// One piece of a merge: a mesh placed by a matrix (its local space into the merged mesh's).
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 transform = Matrix4x4::identity();
};

// Replaces `into` with every piece's geometry moved by its matrix (normals turned by the
// inverse transpose). With `mergeSubMeshes` all triangles land in one sub-mesh; otherwise each
// piece's sub-meshes follow one another. Pieces without a mesh or vertices are skipped; missing
// normals, uvs or colours of a piece are filled with up, zero and white where another piece has them.
void CombineMeshes(Mesh& into, const std::vector<CombineInstance>& pieces, bool mergeSubMeshes = true);

}  // namespace platform
