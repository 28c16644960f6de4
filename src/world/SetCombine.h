#pragma once

#include <memory>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Material;
class MeshRenderer;
class SceneObject;
}  // namespace platform

// On a group of static meshes: when the level starts, sorts the renderers under it by material
// and hands each material's renderers to one new child object with a CombineMesh, which merges
// them into a single mesh (one draw per material of the group).
class SetCombine : public platform::Behaviour {
public:
    // First-seen order; a material is the same only when it is the same object, not the same name.
    std::vector<std::shared_ptr<platform::Material>> Materials;
    // One object per material, at the material's position in Materials.
    std::vector<platform::Ref<platform::SceneObject>> Children;

    void Start() override;

    // The single material a renderer draws all its pieces with, or null: none set, the built-in
    // default, or several different ones (those renderers stay as they are).
    static platform::Material* MergeableMaterial(const platform::MeshRenderer& r);
};

// On a per-material object made by SetCombine: merges the meshes of the renderers under it that
// use its material into its own mesh, placed in its own space, and deactivates their objects.
class CombineMesh : public platform::Behaviour {
public:
    bool Replace = false;  // set when the merge begins

    void Start() override;
};
