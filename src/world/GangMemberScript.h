#pragma once

#include "platform/scene/Behaviour.h"

// A rival gang member. Minimal for now: the people feature fills it in later.
class GangMemberScript : public platform::Behaviour {
public:
    float Totals = 100;  // health

    void OnEnemyHit(float damage) { Totals -= damage; }
};
