#pragma once

#include "platform/scene/Behaviour.h"

// The rifle missions' controller on "RifleMissions". Minimal for now: the rifle-mission feature
// fills it in later; the people call these hooks when a gangster is hit or killed.
class RifleMissions : public platform::Behaviour {
public:
    static inline bool CompletingRifleMissions = false;  // a rifle mission is being played

    virtual void OnGangsterHit() {}
    virtual void OnEnemyKilled() {}
};
