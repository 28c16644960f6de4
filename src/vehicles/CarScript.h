#pragma once

#include "platform/scene/Behaviour.h"

// A car's body: damage, fire and water. Minimal for now: the car-body feature fills it in later.
class CarScript : public platform::Behaviour {
public:
    float CameraMultiplier = 0;  // pulls the vehicle camera closer on small cars
    bool DidExplode = false;
    static inline bool SetOcean = false;  // an ocean exists: water checks run

    // Shot damage: health, and the precise collider's timer before the boxes come back.
    float CarTotals = 100;
    bool StartColliderTimer = false;
    float ColliderTimer = 0;  // seconds
};
