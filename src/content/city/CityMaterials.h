#pragma once

#include <memory>

#include "platform/render/Material.h"

namespace content::city {

// The shared materials of the city. Most are white and take their colour from the vertex
// colours of the merged meshes; the facades carry procedural window textures that repeat
// once per window bay and storey.
struct CityMaterials {
    std::shared_ptr<platform::Material> terrain, asphalt, marking, pavement, plaza, grass;
    std::shared_ptr<platform::Material> facadeOffice, facadeResidential, facadeTower, facadeHouse, facadeWarehouse;
    std::shared_ptr<platform::Material> roof, concrete, metal, lampGlow, bark, foliage, rock;
    std::shared_ptr<platform::Material> water, shallows, seaFloor, marker, barrier, kerbRed;

    static CityMaterials Create();
};

// Width and height (metres) of one window bay of each facade texture.
constexpr float kOfficeBay = 3.5f, kResidentialBay = 3.0f, kTowerBay = 2.0f, kHouseBay = 3.5f, kWarehouseBay = 6.0f;
constexpr float kStorey = 3.2f;

}  // namespace content::city
