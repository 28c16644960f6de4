/*
 * Finds the mesh to draw through the MeshFilter on the same object. The filter is cached and
 * searched for again whenever the cached reference yields null; without a filter the mesh is null.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/scene/SceneObject.h"

namespace platform {

MeshFilter* MeshRenderer::filter() const {
    MeshFilter* f = filter_.get();
    if (!f) {
        f = GetComponent<MeshFilter>();
        filter_ = f;
    }
    return f;
}

const Mesh* MeshRenderer::drawMesh() const {
    MeshFilter* f = filter();
    return f ? f->sharedMesh.get() : nullptr;
}

std::shared_ptr<Mesh> MeshRenderer::drawMeshPtr() const {
    MeshFilter* f = filter();
    return f ? f->sharedMesh : nullptr;
}

}  // namespace platform
