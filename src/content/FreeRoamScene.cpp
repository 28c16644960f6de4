#include "content/FreeRoamScene.h"

#include "content/CameraAndSun.h"
#include "content/CarEntryContent.h"
#include "content/Hud.h"
#include "content/PeopleScene.h"
#include "content/RaceContent.h"
#include "content/RifleMissionsContent.h"
#include "content/VehiclesContent.h"
#include "content/SideActivities.h"
#include "content/StoreContent.h"
#include "content/StoryContent.h"
#include "content/TrafficScene.h"
#include "content/city/City.h"
#include "content/templates/PlayerTemplate.h"
#include "content/templates/Weapons.h"
#include "core/GUIControls.h"
#include "core/SaveGameScript.h"
#include "platform/render/Light.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "vehicles/VehicleInputButtons.h"
#include "world/OceanScript.h"

namespace content {

namespace {
// The city is the same on every run; the seed only varies buildings, colours and hills.
constexpr uint32_t kCitySeed = 20240601;
}  // namespace

void BuildFreeRoam(platform::Scene& scene) {
    platform::Scene::BuildScope build(scene);
    // The hub first: behaviours start in creation order and the others rely on its start-up.
    GUIControls& hub = BuildHub(scene);
    CityInfo city = BuildCity(scene, kCitySeed);
    // Far tiles, and the water checks of everything that floats.
    if (city.ocean) city.ocean->AddComponent<OceanScript>();
    BuildTraffic(scene, city);
    if (hub.Canvas) AttachCarButtons(*hub.Canvas);
    BuildPeople(scene, city);
    platform::SceneObject& player = BuildPlayerAtStart(scene);
    templates::BuildPlayerWeapons(scene, player);
    platform::SceneObject& camera = BuildGameCamera(scene, player);
    templates::BuildRifleCamera(scene);
    ConnectPlayerCamera(player, camera);
    templates::ConnectWeapons(scene, player, camera);
    // Practice boards on the plaza's south side, facing the start.
    const platform::Vector3 feet = player.transform().position();
    templates::BuildPracticeTargets(scene, {feet + platform::Vector3(4, 0, -12), feet + platform::Vector3(8, 0, -12),
                                            feet + platform::Vector3(12, 0, -12)},
                                    180);
    hub.Light1 = BuildSun(scene).GetComponent<platform::Light>();
    ConnectHub(hub, player, camera);
    ConnectCarEntry(hub, player);
    PlaceMotorbikesAndHelicopter(hub, player, camera);
    // After the hub: its start-up reads the stored coins, the property decides the run's coins.
    BuildProperty(scene, hub, city, player);
    BuildStory(scene, hub, city);
    BuildRace(scene, hub, city);
    BuildSideActivities(scene, hub, city, player);
    BuildStoreCounter(scene, city, player);
    BuildRifleMissions(scene, hub, city);
    BuildDriverHints(scene, hub, city);
    BuildMinimap(scene, hub, city, player);
}

}  // namespace content
