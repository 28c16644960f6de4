#pragma once

#include <memory>
#include <vector>

#include "platform/physics/Bounds.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {

class Mesh;

// Base of everything that draws a mesh. Sub-mesh i uses material i (the last one repeats when
// there are fewer materials than sub-meshes). Reading material()/materials() makes this
// renderer its own copies, named "<name> (Instance)", as edits to one car must not paint all.
class Renderer : public Component {
public:
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);

    // Own instance of the first material (made on first use).
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    // Own instances of every material.
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> m) { SetSharedMaterials(std::move(m)); }
    // Material drawn for sub-mesh i: assigned, else the last assigned, else the default.
    const std::shared_ptr<Material>& MaterialForSubmesh(int i) const;

    bool castShadows = true;
    bool receiveShadows = true;

    // The mesh to draw, or null.
    virtual const Mesh* drawMesh() const = 0;
    std::shared_ptr<Mesh> drawMeshShared() const;
    // World-space box around the drawn mesh (empty at the object's position without one).
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual std::shared_ptr<Mesh> drawMeshPtr() const = 0;

private:
    friend class RenderWorld;
    std::shared_ptr<Material> Instance(size_t i);
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;
    int worldIndex_ = -1;
};

}  // namespace platform
