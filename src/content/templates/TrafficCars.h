#pragma once

#include <string>
#include <vector>

namespace platform {
class SceneObject;
}

namespace content::templates {

// The traffic templates the spawner draws from, in its order: index 4 is the police car,
// 0 and 1 are also the two cars placed at start, and the last is the motorbike with its rider. Each is a car with its driver (SeekSteer,
// enabled by the spawner once it has given the car its node), its body kinematic while driven.
const std::vector<std::string>& TrafficPrefabs();

// Registers the traffic templates (once; later calls do nothing).
void RegisterTrafficCars();

// Makes a copy of a car template a traffic car: driver, masks, door trigger, heading cube.
void MakeTraffic(platform::SceneObject& car);

// Layer masks the traffic uses.
uint32_t TrafficSightMask();   // what blocks a driver's or the spawner's line of sight
uint32_t TrafficProbeMask();   // what a driver stops for
uint32_t TrafficCarsMask();    // vehicles a spawn must keep 4 m from

}  // namespace content::templates
