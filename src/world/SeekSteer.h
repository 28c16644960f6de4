#pragma once

#include "core/Statics.h"

#include "platform/scene/Behaviour.h"

// Statics: one line each (see core/Statics.h).
#define SEEKSTEER_STATICS(X)                                                           \
    X(bool, CanSetEnterArea, false) /* drivers may switch their car's entry area on */

// A traffic driver. Minimal for now: the traffic feature fills it in later.
class SeekSteer : public platform::Behaviour {
public:
    BAYSIDE_STATICS(SeekSteer, SEEKSTEER_STATICS)
    bool Drive = true;        // drives on; false stops the car where it is
    bool EnterCar = false;    // the player is getting into this car
    bool MissionCar = false;  // a story-mission car
    bool CanDrive = true;  // false for good once the driver has climbed out
};
