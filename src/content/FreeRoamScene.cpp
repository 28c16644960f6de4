#include "content/FreeRoamScene.h"

#include "content/Hud.h"
#include "content/PlaceholderWorld.h"
#include "content/templates/PlayerTemplate.h"
#include "core/GUIControls.h"
#include "platform/render/Light.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace content {

void BuildFreeRoam(platform::Scene& scene) {
    platform::Scene::BuildScope build(scene);
    // The hub first: behaviours start in creation order and the others rely on its start-up.
    GUIControls& hub = BuildHub(scene);
    placeholder::BuildGround(scene);
    platform::SceneObject& player = BuildPlayerAtStart(scene);
    platform::SceneObject& camera = placeholder::BuildCamera(scene, player);
    ConnectPlayerCamera(player, camera);
    hub.Light1 = placeholder::BuildSun(scene).GetComponent<platform::Light>();
    ConnectHub(hub, player, camera);
}

}  // namespace content
