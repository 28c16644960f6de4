#pragma once

#include "core/Statics.h"

#include "platform/scene/Behaviour.h"

// Statics: one line each (see core/Statics.h).
#define CHARACTERWEAPON_STATICS(X)                                                  \
    X(bool, PlayerSwimming, false) /* while the player swims enemies stand still */ \
    X(int, FireDistMultiplier, 1) /* reach factor of enemy fire */

// An armed NPC's weapon. Minimal for now: the armed-NPC feature fills it in later.
class CharacterWeapon : public platform::Behaviour {
public:
    BAYSIDE_STATICS(CharacterWeapon, CHARACTERWEAPON_STATICS)
};
