#include "content/city/City.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "world/OceanScript.h"
#include "platform/scene/SceneManager.h"

namespace content {

void RegisterCityScenes() {
    platform::SceneManager::Register("CityPreview", [](platform::Scene& s) {
        CityInfo city = BuildCity(s, 11);
        // As in the game: the traffic spawner switches the node markers off, the ocean
        // behaviour picks the near or the far water.
        if (city.waypoints) city.waypoints->SetActive(false);
        if (city.ocean) city.ocean->AddComponent<OceanScript>();
        auto& cam = s.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPositionAndRotation({-70, 14, 14}, platform::Quaternion::Euler(0, 90, 0));
        cam.AddComponent<platform::Camera>();
        auto& sun = s.CreateObject("Sun");
        sun.transform().SetRotation(platform::Quaternion::Euler(48, -35, 0));
        auto* l = sun.AddComponent<platform::Light>();
        l->type = platform::LightType::Directional;
        l->intensity = 1.05f;
        l->color = platform::Color(1.0f, 0.97f, 0.9f);
        l->shadows = platform::LightShadows::Soft;
    });
}

}  // namespace content
