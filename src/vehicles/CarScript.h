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

    // ---- Restart countdown for the traffic driver (started by SeekSteer after a stop) ----
    bool StartDriveTimer = false;
    float DriveTimer = 0;  // seconds
    bool SetNPC = false;   // the driver was pulled out: driving never restarts

    void Update() override;

private:
    void DriveCountdown(float dt);
};
