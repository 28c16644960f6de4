#pragma once

#include "platform/scene/Behaviour.h"

// A race controller. Minimal for now: the races feature fills it in later.
class RaceScript : public platform::Behaviour {
public:
    static inline bool InRace = false;
    bool Race = false;  // this race is running
};
