#pragma once

#include "core/Statics.h"

#include "platform/scene/Behaviour.h"

// Statics: one line each (see core/Statics.h).
#define RACESCRIPT_STATICS(X) \
    X(bool, InRace, false) \
    X(bool, DrivingCar, false) /* the player drives a car (race markers show) */

// A race controller. Minimal for now: the races feature fills it in later.
class RaceScript : public platform::Behaviour {
public:
    BAYSIDE_STATICS(RaceScript, RACESCRIPT_STATICS)
    bool Race = false;  // this race is running
};
