#pragma once

#include "platform/scene/Behaviour.h"

// A motorbike's ride physics. Minimal for now: the motorbike feature fills it in later.
class MotorScript : public platform::Behaviour {
public:
    static inline bool KeyTurning = false;  // steer with the Left/Right buttons, else the stick
    static inline bool SetOcean = false, ShowOceanHit = false;  // an ocean exists: water checks run
    float Velocity = 0;
    bool DidExplode = false;                     // riding speed the vehicle camera's view angle follows
};
