#pragma once

#include <memory>

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace platform {

// Holds the mesh a MeshRenderer on the same object draws (and a MeshCollider may use).
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> m) : sharedMesh(std::move(m)) {}

    std::shared_ptr<Mesh> sharedMesh;
    // Own copy of the mesh, made on first use, so edits stay with this object.
    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> m) {
        sharedMesh = std::move(m);
        owned_ = false;
    }

private:
    bool owned_ = false;
};

}  // namespace platform
