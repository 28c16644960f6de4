#pragma once

#include "platform/services/StateNode.h"

namespace app {

// "nearby": the 30 nearest vehicles and people within 150 m of the player, nearest first, each
// with name, tag, layer, kind, position, speed and its behaviours; "counts": the population.
void AddPopulation(platform::StateNode& state);

}  // namespace app
