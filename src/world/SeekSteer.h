#pragma once

#include "platform/scene/Behaviour.h"

// A traffic driver. Minimal for now: the traffic feature fills it in later.
class SeekSteer : public platform::Behaviour {
public:
    static inline bool CanSetEnterArea = false;  // drivers may switch their car's entry area on
    bool Drive = true;        // drives on; false stops the car where it is
    bool EnterCar = false;    // the player is getting into this car
    bool MissionCar = false;  // a story-mission car
};
