#pragma once

#include "platform/scene/Behaviour.h"

// The gun store and its target range. Minimal for now: the side-activities feature fills it in.
class GunStoreScript : public platform::Behaviour {
public:
    static inline bool TargetEntered = false;  // the player stands at the target range
    static inline bool MoveTargets = false;    // the range's targets are running
    static inline int Score = 0;
};
