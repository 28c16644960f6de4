#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "content/city/City.h"
#include "content/city/CityLayout.h"
#include "content/city/CityMaterials.h"
#include "content/city/MeshBatch.h"

namespace platform {
class Material;
class Scene;
class SceneObject;
}  // namespace platform

// Shared state of one BuildCity run and its steps.
namespace content::city {

// Merged geometry per material and per 200 m cell of the map, so that each drawn mesh stays
// local enough for the renderer to cull.
class BatchGrid {
public:
    static constexpr float kCell = 200.0f;
    static constexpr int kDistrictCells = 2;
    MeshBatch& At(const std::shared_ptr<platform::Material>& m, float x, float z);
    // One object per non-empty batch, in district groups under `parent`; returns the number made.
    int Flush(platform::Scene& scene, platform::SceneObject& parent);

private:
    std::map<std::tuple<const platform::Material*, int, int>, std::pair<std::shared_ptr<platform::Material>, MeshBatch>> batches_;
};

struct CityBuild {
    platform::Scene& scene;
    const CityLayout& city;
    CityInfo& info;
    CityMaterials mats;
    BatchGrid batches;
    // Roads collider: every road surface triangle of the street network.
    MeshBatch roadCollider;
};

void BuildGround(CityBuild& b);     // terrain chunks with their colliders
void BuildOcean(CityBuild& b);      // "Ocean" and its children
void BuildStreets(CityBuild& b);    // road surfaces, markings, pavements, ramps
void BuildTrack(CityBuild& b);      // race track surface, walls, stands
void BuildHouses(CityBuild& b);     // every building
void BuildStreetProps(CityBuild& b);
void BuildNodes(CityBuild& b);      // traffic nodes
void BuildPlaces(CityBuild& b);     // anchors, start vehicles

// A child object at the origin (identity pose) under `parent`.
platform::SceneObject& Group(platform::Scene& scene, const char* name, platform::SceneObject* parent, int layer = 0);

}  // namespace content::city
