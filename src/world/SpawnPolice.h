#pragma once

#include "platform/scene/Behaviour.h"

// The police spawner. Minimal for now: the statics the vehicles and the traffic write; the
// crime-level feature fills in the spawning.
class SpawnPolice : public platform::Behaviour {
public:
    static inline int SpawnInt = 1;              // 1 while the player is slow or on foot, 2 when driving fast
    static inline int SpawnTimerMultiplier = 2;  // officer spawn interval factor
};
