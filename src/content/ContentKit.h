#pragma once

// Small builders that every piece of placed content uses: empties, drawn meshes, trigger
// volumes and glowing marker materials.

#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {
class Material;
class Mesh;
class Scene;
class SceneObject;
}  // namespace platform

namespace content::kit {

constexpr int kIgnoreRaycast = 2;  // volumes: never in the way of ground and aim rays

// A see-through material that glows a little: the look of every marker and volume disc.
std::shared_ptr<platform::Material> Glow(const char* name, platform::Color c);

platform::SceneObject& Empty(platform::Scene& s, const std::string& name, platform::SceneObject* parent,
                             platform::Vector3 p = {}, float yaw = 0);
inline platform::SceneObject& Empty(platform::Scene& s, const std::string& name, platform::SceneObject& parent,
                                    platform::Vector3 p = {}, float yaw = 0) {
    return Empty(s, name, &parent, p, yaw);
}

void Draw(platform::SceneObject& o, std::shared_ptr<platform::Mesh> mesh, std::shared_ptr<platform::Material> m);

// A trigger box standing on `foot` (its bottom face there), on the ignore-raycast layer.
platform::SceneObject& Volume(platform::Scene& s, const std::string& name, platform::SceneObject* parent,
                              platform::Vector3 foot, platform::Vector3 size, float yaw = 0);

}  // namespace content::kit
