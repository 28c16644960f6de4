#pragma once

#include <cstdint>

namespace content {

// The game's layer table. Named layers get numbers that stay clear of the ones the
// behaviours use by number (10, 11, 12, 15, 16, 18, 23, 31) and of the engine's built-in
// 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI". Layers 8, 9, 13,
// 28 and 29 have short camera cull distances (40 to 150 m), so only small props use them.
namespace layers {
constexpr int Default = 0;
constexpr int TransparentFX = 1;
constexpr int Waypoint = 3;       // traffic network nodes and race checkpoints
constexpr int Environment = 6;    // buildings, walls, rooftops: what blocks sight and bullets
constexpr int Road = 7;           // drivable surfaces and pavements
constexpr int SmallProps = 8;     // kerb stones, bins, benches (culled at 40 m)
constexpr int Pedestrians = 10;
constexpr int NoTrafficGround = 11;  // race track infield: no traffic spawns while above it
constexpr int PlayerCharacter = 12;
constexpr int Bushes = 13;        // low vegetation that motorbikes ride through
constexpr int WeaponStudio = 14;  // the store's weapon models: seen by their picture cameras only
constexpr int DrivenVehicle = 15;
constexpr int StaticObstacle = 16;  // lamp posts, tree trunks, poles
constexpr int SpawnCube = 17;     // traffic spawn-zone triggers
constexpr int RoughGround = 18;   // mountains and beach: wheels spray, no traffic spawns
constexpr int Enemy = 19;
constexpr int GangMember = 20;
constexpr int Helicopter = 21;
constexpr int AIVehicle = 22;
constexpr int LeftVehicle = 23;
constexpr int Cars = 24;
constexpr int Player = 25;
constexpr int OceanCollider = 26;
constexpr int Terrain = 27;
constexpr int Wheel = 30;
constexpr int OceanSurface = 31;

constexpr uint32_t Bit(int layer) { return 1u << layer; }
}  // namespace layers

// Names the game's layers in the engine's table; safe to call more than once.
void RegisterGameLayers();

}  // namespace content
