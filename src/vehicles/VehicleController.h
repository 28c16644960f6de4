#pragma once

#include "platform/scene/Behaviour.h"

// The wheeled-vehicle controller a car is driven by. Minimal for now: the vehicle controller
// feature fills it in later.
class VehicleController : public platform::Behaviour {
public:
    static inline int SteeringInt = 0;  // 0 arrow buttons, 1 on-screen stick
    bool ExitCar = false;               // handbrake while the player leaves
};
