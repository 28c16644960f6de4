/*
 * Gives an object a private mesh on request: a missing mesh becomes a new empty one, a shared one
 * is replaced by a renamed copy, and later calls return that same mesh.
 */
#include "platform/render/MeshFilter.h"

namespace platform {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!sharedMesh) {
        sharedMesh = std::make_shared<Mesh>();
        owned_ = true;
    }
    if (!owned_) {
        auto copy = std::make_shared<Mesh>(*sharedMesh);
        copy->name = sharedMesh->name + " Instance";
        sharedMesh = std::move(copy);
        owned_ = true;
    }
    return sharedMesh;
}

}  // namespace platform
