/*
 * Creates placed objects and equips them with meshes, trigger boxes or glowing materials. Volume
 * builds on Empty and adds the collider, while Draw works on an object that already exists.
 */
#include "content/ContentKit.h"

#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace content::kit {

using namespace platform;

std::shared_ptr<Material> Glow(const char* name, Color c) {
    auto m = std::make_shared<Material>(std::string("Transparent/") + name, c);
    // Emission is 60% of the colour, without its alpha: (1, 0.5, 0) glows as (0.6, 0.3, 0).
    m->emissionColor = Color(c.r * 0.6f, c.g * 0.6f, c.b * 0.6f);
    return m;
}

SceneObject& Empty(Scene& s, const std::string& name, SceneObject* parent, Vector3 p, float yaw) {
    SceneObject& o = s.CreateObject(name, parent ? &parent->transform() : nullptr);
    o.transform().SetPositionAndRotation(p, Quaternion::Euler(0, yaw, 0));
    return o;
}

void Draw(SceneObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m) {
    o.AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    o.AddComponent<MeshRenderer>(std::move(m));
}

SceneObject& Volume(Scene& s, const std::string& name, SceneObject* parent, Vector3 foot, Vector3 size, float yaw) {
    SceneObject& o = Empty(s, name, parent, foot, yaw);
    o.SetLayer(kIgnoreRaycast);
    auto* box = o.AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    // Raising the centre by half the height puts the bottom face at the object's origin: a height
    // of 4 spans 0 to 4.
    box->SetCenter({0, size.y * 0.5f, 0});
    return o;
}

}  // namespace content::kit
