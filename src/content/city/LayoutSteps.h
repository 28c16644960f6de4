#pragma once

#include "content/city/CityLayout.h"

// The steps of GenerateCityLayout, in the order it runs them. Each reads what the earlier
// ones produced.
namespace content::city {

// Height of the mountain pass the loop road climbs to (metres).
constexpr float kPassY = 34.0f;

// Fixed places that both the blocks and the anchors refer to (metres, footprints x0 z0 x1 z1).
namespace places {
constexpr float kGarage[4] = {-330, -44, -290, -14};     // door in the south wall at x = -310
constexpr float kGarageDoorX = -310;
constexpr float kParking[4] = {-392, -50, -340, -8};     // car park west of the garage
constexpr float kGunStore[4] = {340, -44, 400, 4};       // door in the south wall at x = 370
constexpr float kGunStoreDoorX = 370;
constexpr float kHelipad[3] = {440, 60, 10};            // centre x, z and half size
constexpr float kHouseX[5] = {-100, -40, 40, 120, 200};  // north side of the z = 180 street
constexpr float kHouseZ0 = 194, kHouseZ1 = 206, kHouseHalfWidth = 7;
constexpr float kPlayerStart[2] = {-48, 14};
}  // namespace places

void BuildRoadNetwork(CityLayout& city);  // junctions, roads, terrain cuts
void BuildWaypoints(CityLayout& city);    // lane nodes and their successor lists
void BuildRaceTrack(CityLayout& city);    // the stadium track west of the city
void BuildBlocks(CityLayout& city);       // pavements, plazas and buildings
void BuildAnchors(CityLayout& city);      // named places
void BuildProps(CityLayout& city);        // lamps, trees, benches

}  // namespace content::city
