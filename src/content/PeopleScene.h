#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace content {

struct CityInfo;
namespace city {
struct CityLayout;
}

// The closed walking loops: one round each city block on its pavement, 0.8 m outside its lots
// (clear of the kerb's lamps and trees), and one round each open square 3 m inside its edge;
// points at most 16 m apart.
std::vector<std::vector<platform::Vector3>> PedestrianLoops(const city::CityLayout& city);

// The people of the game scene: the pedestrian paths and their spawner, the police spawner
// "SpawnPolice" with its spawn ring, the siren "PoliceSound", the metal-hit sound "BulletHit"
// and the traffic parent "AI". Registers the people templates.
void BuildPeople(platform::Scene& scene, const CityInfo& city);

}  // namespace content
