#pragma once

#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Ref.h"

namespace platform {

// Draws the mesh of the MeshFilter on the same object.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

    const Mesh* drawMesh() const override;

protected:
    std::shared_ptr<Mesh> drawMeshPtr() const override;

private:
    MeshFilter* filter() const;
    mutable Ref<MeshFilter> filter_;
};

}  // namespace platform
