#include "world/SetCombine.h"

#include <algorithm>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshCombine.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

using platform::Material;
using platform::MeshFilter;
using platform::MeshRenderer;
using platform::SceneObject;

platform::Material* SetCombine::MergeableMaterial(const MeshRenderer& r) {
    const auto& mats = r.sharedMaterials();
    if (mats.empty() || !mats[0] || mats[0] == Material::Default()) return nullptr;
    for (const auto& m : mats)
        if (m != mats[0]) return nullptr;
    return mats[0].get();
}

void SetCombine::Start() {
    // The renderers as they are before any object of ours exists, so the new objects and their
    // own renderers are never sorted themselves.
    const std::vector<MeshRenderer*> renderers = gameObject().GetComponentsInChildren<MeshRenderer>();
    for (MeshRenderer* r : renderers) {
        if (!MergeableMaterial(*r)) continue;
        const auto& m = r->sharedMaterials()[0];
        if (std::find(Materials.begin(), Materials.end(), m) == Materials.end()) Materials.push_back(m);
    }
    Children.clear();
    for (const auto& m : Materials) {
        SceneObject& o = scene().CreateObject(m->name, &transform());
        o.SetLayer(gameObject().layer());
        o.AddComponent<MeshFilter>(std::make_shared<platform::Mesh>(m->name));
        o.AddComponent<MeshRenderer>(m);
        o.AddComponent<CombineMesh>();
        Children.emplace_back(&o);
    }
    for (MeshRenderer* r : renderers) {
        Material* m = MergeableMaterial(*r);
        if (!m) continue;
        const auto at = std::find_if(Materials.begin(), Materials.end(), [m](const auto& x) { return x.get() == m; });
        SceneObject* target = Children[static_cast<size_t>(at - Materials.begin())].get();
        // The group's own renderer (or any above the new object) stays where it is: moving it
        // under its own child would make a loop.
        if (target->transform().IsChildOf(r->transform())) continue;
        r->transform().SetParent(&target->transform(), true);
    }
}

void CombineMesh::Start() {
    Replace = true;
    auto* own = GetComponent<MeshRenderer>();
    auto* filter = GetComponent<MeshFilter>();
    if (!own || !filter) return;
    const Material* material = SetCombine::MergeableMaterial(*own);
    // Each piece goes from its own space through the world into this object's space.
    const platform::Matrix4x4 worldToLocal = transform().worldToLocalMatrix();
    std::vector<platform::CombineInstance> pieces;
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>()) {
        if (r == own || !material || SetCombine::MergeableMaterial(*r) != material) continue;
        auto* f = r->GetComponent<MeshFilter>();
        if (!f || !f->sharedMesh) continue;
        pieces.push_back({f->sharedMesh, worldToLocal * r->transform().localToWorldMatrix()});
        r->gameObject().SetActive(false);
    }
    auto merged = std::make_shared<platform::Mesh>(gameObject().name());
    platform::CombineMeshes(*merged, pieces);
    filter->SetMesh(std::move(merged));
}
