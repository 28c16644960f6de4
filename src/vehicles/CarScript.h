#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class ParticleSystem;
}

// A car's body: damage, fire and water. Minimal for now: the car-body feature fills it in later.
class CarScript : public platform::Behaviour {
public:
    float CameraMultiplier = 0;  // pulls the vehicle camera closer on small cars
    bool DidExplode = false;
    float CarTotals = 100;  // body health 0 to 100
    static inline bool SetOcean = false;  // an ocean exists: water checks run

    // ---- Police car and driver (used by the people and the police) ----
    bool Car5 = false;       // this is the police car
    bool SetNPC = false;     // the driver has been pulled out: driving never restarts
    bool PlayerCar = false;  // the player drives it
    platform::Ref<platform::ParticleSystem> Light1, Light2;  // police lights
    // Police car only: show starts both lights (not while the player drives it), hide stops them.
    void SetCar5Lights(bool show);
};
