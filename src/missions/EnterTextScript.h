#pragma once

#include "platform/scene/Behaviour.h"

// On every drivable vehicle: lets the vehicle take part in the trigger volumes that matter while
// it is driven. On only while the player drives it. Minimal for now: the side-activities feature
// fills in the volumes, hints and sounds.
class EnterTextScript : public platform::Behaviour {
public:
    bool StartEnterText = false;
    float EnterTextTimer = 1.5f;
    // Leaving the vehicle: the hint goes and its timer stops.
    void OnExitVehicle() {
        StartEnterText = false;
        EnterTextTimer = 1.5f;
    }
};
