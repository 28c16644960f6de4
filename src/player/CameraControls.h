#pragma once

#include "platform/scene/Behaviour.h"

// The touch-drag look area. The statics are the shared look state; the drag handling is
// minimal for now: the touch-controls feature fills it in later.
class CameraControls : public platform::Behaviour {
public:
    static inline float CameraX = 0, CameraY = 0;  // turn input for the cameras
    static inline float CameraVelocity = 0;        // the camera-speed setting, 0.1 to 3
    static inline float Multiplier01 = 0;          // further factor, 0.3 to 2
    static inline bool LockAim = false;

    bool SetBool = false;

    void ResetInput() {
        SetBool = false;
        CameraX = 0;
        CameraY = 0;
    }
};
