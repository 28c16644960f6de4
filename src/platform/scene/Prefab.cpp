/*
 * Stores factories by name and builds objects from them. Both Instantiate overloads go through
 * Build and differ only in whether they pass a pose.
 */
#include "platform/scene/Prefab.h"

#include <map>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace platform {

namespace {
std::map<std::string, Prefab::Factory>& Registry() {
    static std::map<std::string, Prefab::Factory> r;
    return r;
}

SceneObject* Build(const std::string& name, Scene* scene, Transform* parent, const Vector3* pos,
                   const Quaternion* rot) {
    auto it = Registry().find(name);
    if (!scene) scene = SceneManager::GetActiveScene();
    // Checked before the build scope opens, so a failed lookup leaves the scene untouched.
    if (it == Registry().end() || !scene) return nullptr;
    // Holds back Awake and OnEnable until this function returns, when name, parent and pose are
    // set. Inside an outer build they wait for that one to close.
    Scene::BuildScope build(*scene);
    SceneObject& o = it->second(*scene);
    o.SetName(name + "(Clone)");
    if (parent) o.transform().SetParent(parent, false);
    if (pos && rot) {
        o.transform().SetPositionAndRotation(*pos, *rot);
    } else if (!parent) {
        // Keep the template's own pose.
    }
    return &o;
}
}  // namespace

// Registering a name again replaces its factory.
void Prefab::Register(const std::string& name, Factory factory) { Registry()[name] = std::move(factory); }
bool Prefab::Exists(const std::string& name) { return Registry().count(name) > 0; }
void Prefab::Clear() { Registry().clear(); }

SceneObject* Instantiate(const std::string& prefab, const Vector3& position, const Quaternion& rotation,
                         Transform* parent, Scene* scene) {
    return Build(prefab, scene, parent, &position, &rotation);
}

SceneObject* Instantiate(const std::string& prefab, Transform* parent, Scene* scene) {
    return Build(prefab, scene, parent, nullptr, nullptr);
}

void Destroy(SceneObject* o, float delay) {
    // The request goes to the object's own scene, whichever scene is active.
    if (o) o->scene().Destroy(o, delay);
}

}  // namespace platform
