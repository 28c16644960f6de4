#pragma once

#include "platform/scene/Behaviour.h"

namespace platform {
class Collider;
}

// On every drivable vehicle: lets the vehicle take part in the trigger volumes that matter while
// it is driven. On only while the player drives it. Each kind of volume has a branch of its own.
class EnterTextScript : public platform::Behaviour {
public:
    bool StartEnterText = false;
    float EnterTextTimer = 1.5f;
    // Leaving the vehicle: the hint goes and its timer stops.
    void OnExitVehicle() {
        StartEnterText = false;
        EnterTextTimer = 1.5f;
    }

    void OnTriggerEnter(platform::Collider& other) override;
    // The race start marker "RacePointred": the race begins with this vehicle on the grid.
    void EnterRacePointred();
};
