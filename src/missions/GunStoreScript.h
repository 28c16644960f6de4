#pragma once

#include "core/Statics.h"
#include "platform/scene/Behaviour.h"

// Statics: one line each (see core/Statics.h).
#define GUNSTORESCRIPT_STATICS(X)                                  \
    X(bool, TargetEntered, false) /* the player is at the target range */ \
    X(int, Level, 0) /* the target range's level reached */

// The gun store and its target range. Minimal for now: the side-activities feature fills it in
// later; the story's shooting mission reads the range's state.
class GunStoreScript : public platform::Behaviour {
public:
    BAYSIDE_STATICS(GunStoreScript, GUNSTORESCRIPT_STATICS)
};
