#pragma once

#include "platform/scene/Behaviour.h"

// An armed NPC's weapon. Minimal for now: the armed-NPC feature fills it in later.
class CharacterWeapon : public platform::Behaviour {
public:
    static inline bool PlayerSwimming = false;  // while the player swims enemies stand still
    static inline int FireDistMultiplier = 1;   // reach factor of enemy fire
};
