#pragma once

#include <functional>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

class Scene;
class SceneObject;
class Transform;

// A template: a factory that builds the object (named after the template) in a scene.
class Prefab {
public:
    using Factory = std::function<SceneObject&(Scene&)>;

    static void Register(const std::string& name, Factory factory);
    static bool Exists(const std::string& name);
    static void Clear();
};

// Builds a copy named "<template>(Clone)", placed at the pose (world, or local to `parent`
// when `inLocalSpace`) and parented. Awake/OnEnable run after placing. Null for an unknown name.
SceneObject* Instantiate(const std::string& prefab, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr, Scene* scene = nullptr);
SceneObject* Instantiate(const std::string& prefab, Transform* parent = nullptr, Scene* scene = nullptr);

// Destroy in the active scene (end of frame, or after `delay` seconds).
void Destroy(SceneObject* o, float delay = 0.0f);

}  // namespace platform
