#pragma once

#include "core/Statics.h"

#include "platform/scene/Behaviour.h"

// Statics: one line each (see core/Statics.h).
#define CARSCRIPT_STATICS(X)                                         \
    X(bool, SetOcean, false) /* an ocean exists: water checks run */

// A car's body: damage, fire and water. Minimal for now: the car-body feature fills it in later.
class CarScript : public platform::Behaviour {
public:
    float CameraMultiplier = 0;  // pulls the vehicle camera closer on small cars
    bool DidExplode = false;
    BAYSIDE_STATICS(CarScript, CARSCRIPT_STATICS)
};
