#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"

namespace platform {
class Material;
}

// A look-development tool on the city: on request it gathers the materials the city draws with,
// and on a second request gives them all one of three shaders (to compare the city lit, unlit or
// otherwise). The requests are flags set by hand; the game itself never sets them.
class ReplaceShaders : public platform::Behaviour {
public:
    bool GetMaterials = false;
    bool SetShaders = false;
    int ShaderInt = 1;  // 1 to 3: Shader1 to Shader3; anything else changes nothing
    std::string Shader1 = "Standard", Shader2 = "Unlit/Texture", Shader3 = "Unlit/Color";
    // First-seen order, each material once (the same object, not the same name).
    std::vector<std::shared_ptr<platform::Material>> Materials;

    void Update() override;
};
