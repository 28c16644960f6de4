#pragma once

namespace platform {
class Scene;
}

namespace content {

struct CityInfo;

// The traffic of the game scene: the spawner on "AI" (the traffic parent), its templates,
// its two start nodes, its masks and the network it spawns on. Registers the traffic templates.
void BuildTraffic(platform::Scene& scene, const CityInfo& city);

}  // namespace content
