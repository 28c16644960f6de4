#pragma once

#include "platform/render/Renderer.h"

namespace platform {

// A character body. There is no skinning: the mesh is drawn rigidly with the object, and
// moving people are drawn from a CharacterRig instead.
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;

    const Mesh* drawMesh() const override { return sharedMesh.get(); }

protected:
    std::shared_ptr<Mesh> drawMeshPtr() const override { return sharedMesh; }
};

}  // namespace platform
