#include <cmath>
#include <map>
#include <utility>

#include "content/GameLayers.h"
#include "content/city/CityBuild.h"
#include "content/templates/Car.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Scene.h"
#include "vehicles/SkidmarkManager.h"
#include "world/ReplaceShaders.h"
#include "world/SetCombine.h"

namespace content {

using platform::SceneObject;

SceneObject* CityInfo::Anchor(const std::string& path) const {
    if (!anchors) return nullptr;
    if (path.find('/') != std::string::npos) {
        platform::Transform* t = anchors->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    for (platform::Transform* g : anchors->transform().children())
        if (platform::Transform* t = g->Find(path)) return &t->gameObject();
    return nullptr;
}

CityInfo BuildCity(platform::Scene& scene, uint32_t seed) {
    RegisterGameLayers();
    templates::RegisterCar();
    CityInfo info;
    auto layout = std::make_shared<city::CityLayout>(city::GenerateCityLayout(seed));
    info.layout = layout;
    platform::Scene::BuildScope scope(scene);
    info.root = &city::Group(scene, "City", nullptr);
    info.root->AddComponent<ReplaceShaders>();  // the look tool; idle until its flags are set by hand
    city::CityBuild b{scene, *layout, info, city::CityMaterials::Create(), {}, {}};
    city::BuildGround(b);
    city::BuildOcean(b);
    city::BuildStreets(b);
    city::BuildTrack(b);
    city::BuildHouses(b);
    city::BuildStreetProps(b);
    city::BuildNodes(b);
    city::BuildPlaces(b);
    b.batches.Flush(scene, city::Group(scene, "CityMeshes", info.root));
    // The skid marks the cars' wheels lay, one strip mesh for the whole city.
    info.skidmarks = &city::Group(scene, "Skidmarks", info.root);
    info.skidmarks->AddComponent<SkidmarkManager>();

    // A clear coastal afternoon. The haze is complete by 980 m, inside a camera's default far
    // plane of 1000 m, so nothing is cut off in plain sight; sky and haze share one colour.
    platform::RenderSettings::fog = true;
    platform::RenderSettings::fogMode = platform::FogMode::Linear;
    platform::RenderSettings::fogStartDistance = 360.0f;
    platform::RenderSettings::fogEndDistance = 990.0f;
    platform::RenderSettings::fogColor = platform::Color(0.64f, 0.76f, 0.90f);
    platform::RenderSettings::skyHorizonColor = platform::Color(0.64f, 0.76f, 0.90f);
    platform::RenderSettings::skyTopColor = platform::Color(0.26f, 0.48f, 0.80f);
    platform::RenderSettings::ambientLight = platform::Color(0.46f, 0.48f, 0.52f);
    return info;
}

}  // namespace content

namespace content::city {

SceneObject& Group(platform::Scene& scene, const char* name, SceneObject* parent, int layer) {
    SceneObject& o = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
    o.SetLayer(layer);
    return o;
}

MeshBatch& BatchGrid::At(const std::shared_ptr<platform::Material>& m, float x, float z) {
    int cx = static_cast<int>(std::floor(x / kCell)), cz = static_cast<int>(std::floor(z / kCell));
    auto& slot = batches_[{m.get(), cx, cz}];
    if (!slot.first) slot.first = m;
    return slot.second;
}

int BatchGrid::Flush(platform::Scene& scene, SceneObject& parent) {
    int made = 0;
    // Districts of kDistrictCells x kDistrictCells cells, each merged by material when the level
    // starts: fewer draws, and still local enough to cull.
    std::map<std::pair<int, int>, SceneObject*> districts;
    for (auto& [key, value] : batches_) {
        if (value.second.empty()) continue;
        const auto& [material, cx, cz] = key;
        const std::pair<int, int> d{static_cast<int>(std::floor(static_cast<float>(cx) / kDistrictCells)),
                                    static_cast<int>(std::floor(static_cast<float>(cz) / kDistrictCells))};
        SceneObject*& district = districts[d];
        if (!district) {
            district = &Group(scene, "District", &parent, parent.layer());
            district->AddComponent<SetCombine>();
        }
        SceneObject& o = scene.CreateObject(value.first->name, &district->transform());
        o.AddComponent<platform::MeshFilter>(value.second.Build(value.first->name));
        o.AddComponent<platform::MeshRenderer>(value.first);
        ++made;
    }
    batches_.clear();
    return made;
}

}  // namespace content::city
