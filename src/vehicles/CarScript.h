#pragma once

#include "core/Statics.h"

#include "platform/scene/Behaviour.h"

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
    // Police car only: lights and siren on or off (a car the player drives shows none).
    void SetCar5Lights(bool show) { lightsOn_ = show && Car5 && !PlayerCar; }
    bool lightsOn() const { return lightsOn_; }

    // ---- Restart countdown for the traffic driver (started by SeekSteer after a stop) ----
    bool StartDriveTimer = false;
    float DriveTimer = 0;  // seconds
    bool SetNPC = false;   // the driver was pulled out: driving never restarts

    void Update() override;

private:
    void DriveCountdown(float dt);
    bool lightsOn_ = false;
};
