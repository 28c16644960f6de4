#pragma once

#include "platform/scene/Behaviour.h"

// The character's input component. Minimal for now: the player-on-foot feature fills it in later.
class ThirdPersonUserControl : public platform::Behaviour {
public:
    bool EnterCar = false;  // walking to a vehicle door
};
