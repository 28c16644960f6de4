#pragma once

#include "platform/scene/Behaviour.h"

// A race controller. Minimal for now: the races feature fills it in later.
class RaceScript : public platform::Behaviour {
public:
    static inline bool InRace = false;
    static inline bool DrivingCar = false;  // the player drives a car (race markers show)
    bool Race = false;  // this race is running
};
