#pragma once

#include "core/Statics.h"

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class ParticleSystem;
}

// Statics: one line each (see core/Statics.h).
#define CARSCRIPT_STATICS(X)                                         \
    X(bool, SetOcean, false) /* an ocean exists: water checks run */

// A car's body: damage, fire and water, and the traffic driver's restart countdown.
class CarScript : public platform::Behaviour {
public:
    float CameraMultiplier = 0;  // pulls the vehicle camera closer on small cars
    bool DidExplode = false;
    BAYSIDE_STATICS(CarScript, CARSCRIPT_STATICS)

    // What the entry and exit read and set.
    bool PlayerCar = false;  // the player drives this car
    bool DroveCar = false;   // the player drove and left it
    int MissionCarInt = 0, RaceMissionCarInt = 0;  // story and race mission this car belongs to
    bool GarageCar = false, SpawnedCar = false, GangsterCar = false;  // kind of car
    bool Car5 = false;  // the police car

    // ---- Body, driver and police lights (used by the people and the police) ----
    float CarTotals = 100;  // body health 0 to 100
    bool SetNPC = false;    // the driver has been pulled out: driving never restarts
    platform::Ref<platform::ParticleSystem> Light1, Light2;  // police lights
    // Police car only: show starts both lights and plays the siren once (a car the player
    // drives shows none), hide stops them.
    void SetCar5Lights(bool show);
    bool lightsOn() const { return lightsOn_; }

    // ---- Restart countdown for the traffic driver (started by SeekSteer after a stop) ----
    bool StartDriveTimer = false;
    float DriveTimer = 0;  // seconds

    void Update() override;

private:
    void DriveCountdown(float dt);
    bool lightsOn_ = false;
};
