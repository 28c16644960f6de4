#pragma once

#include "core/Statics.h"

#include "platform/scene/Behaviour.h"

// Statics: one line each (see core/Statics.h).
#define RIFLEMISSIONS_STATICS(X) X(bool, CompletingRifleMissions, false) /* a rifle mission is being played */

// The rifle missions' controller on "RifleMissions". Minimal for now: the rifle-mission feature
// fills it in later; the people call these hooks when a gangster is hit or killed.
class RifleMissions : public platform::Behaviour {
public:
    BAYSIDE_STATICS(RifleMissions, RIFLEMISSIONS_STATICS)

    virtual void OnGangsterHit() {}
    virtual void OnEnemyKilled() {}
    virtual void OnTargetEliminated() {}  // the gangster car blew up
    virtual void MissionOver() {}         // the gangster car finished its chain
};
