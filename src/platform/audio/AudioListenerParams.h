#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

// Where the ears are this frame.
struct AudioListenerParams {
    bool present = false;  // no listener in the scene: nothing is heard
    Vector3 position;      // world, metres
    Quaternion rotation;   // forward is +z, up +y
    float volume = 1.0f;   // master, 0..1
    bool paused = false;
};

}  // namespace platform
