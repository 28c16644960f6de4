/*
 * Manages a renderer's materials and its place in the RenderWorld. Slots start out shared;
 * material() and materials() replace them with private copies through Instance, and setting a
 * material makes its slot shared again. owned_ records which slots are private and must stay as
 * long as materials_.
 */
#include "platform/render/Renderer.h"

#include "platform/render/BoundsMath.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace platform {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        owned_[0] = false;
    }
}

// Copies at most once per assigned material; an empty slot gets a copy of the default. The source
// is read before the slot is overwritten, as that may release its last owner.
std::shared_ptr<Material> Renderer::Instance(size_t i) {
    if (owned_[i]) return materials_[i];
    const Material& source = materials_[i] ? *materials_[i] : *Material::Default();
    auto copy = std::make_shared<Material>(source);
    copy->name = source.name + " (Instance)";
    materials_[i] = copy;
    owned_[i] = true;
    return copy;
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty()) {
        materials_.push_back(Material::Default());
        owned_.push_back(false);
    }
    return Instance(0);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    for (size_t i = 0; i < materials_.size(); ++i) out.push_back(Instance(i));
    return out;
}

const std::shared_ptr<Material>& Renderer::MaterialForSubmesh(int i) const {
    static const std::shared_ptr<Material> fallback = Material::Default();
    if (materials_.empty()) return fallback;
    size_t k = i < 0 ? 0 : static_cast<size_t>(i);
    // With two materials, sub-mesh 5 uses material 1. The static fallback lets a reference be
    // returned even when nothing is assigned.
    if (k >= materials_.size()) k = materials_.size() - 1;
    return materials_[k] ? materials_[k] : fallback;
}

std::shared_ptr<Mesh> Renderer::drawMeshShared() const { return drawMeshPtr(); }

Bounds Renderer::bounds() const {
    const Mesh* mesh = drawMesh();
    if (!mesh) return Bounds(transform().position(), Vector3::zero());
    return TransformBounds(mesh->bounds(), transform().localToWorldMatrix());
}

void Renderer::OnEnable() { scene().System<RenderWorld>().Add(this); }
void Renderer::OnDisable() {
    // Without a RenderWorld there is no list to leave.
    if (auto* w = scene().FindSystem<RenderWorld>()) w->Remove(this);
}

}  // namespace platform
