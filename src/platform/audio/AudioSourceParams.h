#pragma once

#include "platform/audio/AudioRolloffMode.h"
#include "platform/math/Vector3.h"

namespace platform {

// What a source sounds like this frame, as handed to the backend.
struct AudioSourceParams {
    Vector3 position;     // world, metres
    float volume = 1.0f;  // 0..1; 0 when muted
    float pitch = 1.0f;   // -3..3, playback rate
    bool loop = false;
    bool paused = false;  // paused itself, or held by the listener pause
    float spatialBlend = 0.0f;  // 0 = 2D, 1 = fully 3D
    float minDistance = 1.0f;   // metres
    float maxDistance = 500.0f;  // metres
    AudioRolloffMode rolloff = AudioRolloffMode::Logarithmic;
    int priority = 128;  // 0 most important .. 256 least
    float time = 0.0f;   // play position of the main clip, seconds
    // Loudness at the listener, 0..1: volume x listener volume x distance attenuation blended by
    // spatialBlend. A backend may use this directly instead of its own distance model.
    float gain = 1.0f;
};

}  // namespace platform
