#pragma once

#include "core/Statics.h"

#include "platform/scene/Behaviour.h"

// Statics: one line each (see core/Statics.h).
#define MOTORSCRIPT_STATICS(X)                                                         \
    X(bool, KeyTurning, false) /* steer with the Left/Right buttons, else the stick */ \
    X(bool, SetOcean, false) /* an ocean exists: water checks run */                   \
    X(bool, ShowOceanHit, false)

// A motorbike's ride physics. Minimal for now: the motorbike feature fills it in later.
class MotorScript : public platform::Behaviour {
public:
    BAYSIDE_STATICS(MotorScript, MOTORSCRIPT_STATICS)
    float Velocity = 0;                     // riding speed the vehicle camera's view angle follows
    bool DidExplode = false;
};
