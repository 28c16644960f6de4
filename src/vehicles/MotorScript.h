#pragma once

#include "platform/scene/Behaviour.h"

// A motorbike's ride physics. Minimal for now: the motorbike feature fills it in later.
class MotorScript : public platform::Behaviour {
public:
    static inline bool KeyTurning = false;  // steer with the Left/Right buttons, else the stick
};
