/*
 * Acts on hand-raised flags as one-shot steps in Update: one adds to a material list that is kept
 * between requests, the other writes a shader name into each material on it.
 */
#include "world/ReplaceShaders.h"

#include <algorithm>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

void ReplaceShaders::Update() {
    if (GetMaterials) {
        if (platform::SceneObject* city = scene().Find("City"))
            for (platform::MeshRenderer* r : city->GetComponentsInChildren<platform::MeshRenderer>()) {
                std::shared_ptr<platform::Material> m = r->sharedMaterial();
                if (m && std::find(Materials.begin(), Materials.end(), m) == Materials.end()) Materials.push_back(m);
            }
        GetMaterials = false;
    }
    // Comes after the gathering step, so raising both flags together also reaches materials found
    // in this same frame.
    if (SetShaders) {
        const std::string* shader = ShaderInt == 1   ? &Shader1
                                    : ShaderInt == 2 ? &Shader2
                                    : ShaderInt == 3 ? &Shader3
                                                     : nullptr;
        if (shader)
            for (const auto& m : Materials) m->shader = *shader;
        SetShaders = false;
    }
}
