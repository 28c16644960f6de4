#pragma once

#include "core/Statics.h"

#include "platform/scene/Behaviour.h"

// Statics: one line each (see core/Statics.h).
#define SPAWNPOLICE_STATICS(X)                                                           \
    X(int, SpawnInt, 1) /* 1 while the player is slow or on foot, 2 when driving fast */ \
    X(int, SpawnTimerMultiplier, 2) /* officer spawn interval factor */

// The police spawner. Minimal for now: the statics the vehicles and the traffic write; the
// crime-level feature fills in the spawning.
class SpawnPolice : public platform::Behaviour {
public:
    BAYSIDE_STATICS(SpawnPolice, SPAWNPOLICE_STATICS)
};
