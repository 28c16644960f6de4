#pragma once

#include "platform/scene/Behaviour.h"

// The follow camera in cars and on motorbikes. Minimal for now: the vehicle feature fills it in later.
class VehicleCamera : public platform::Behaviour {
public:
    float distance = 4;  // behind the vehicle, units
    float height = 1.6f;  // above it, units

    // Re-reads the distance preset (1, 2 or 3) after the camera button.
    void OnChangeCam(int cameraInt) {}
};
