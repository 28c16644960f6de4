#pragma once

#include "platform/math/Color.h"

namespace platform {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide look: ambient light, distance fog and the sky gradient cameras clear to.
class RenderSettings {
public:
    static inline Color ambientLight{0.42f, 0.45f, 0.50f, 1};
    static inline bool fog = false;
    static inline Color fogColor{0.70f, 0.78f, 0.86f, 1};
    static inline FogMode fogMode = FogMode::Linear;
    static inline float fogDensity = 0.01f;           // exponential modes, per metre
    static inline float fogStartDistance = 50.0f;     // linear mode, metres
    static inline float fogEndDistance = 400.0f;
    // Sky gradient: straight up, at the horizon, and below it.
    static inline Color skyTopColor{0.25f, 0.47f, 0.80f, 1};
    static inline Color skyHorizonColor{0.74f, 0.84f, 0.93f, 1};
    static inline Color skyGroundColor{0.36f, 0.38f, 0.40f, 1};

    static void Reset() {
        ambientLight = {0.42f, 0.45f, 0.50f, 1};
        fog = false;
        fogColor = {0.70f, 0.78f, 0.86f, 1};
        fogMode = FogMode::Linear;
        fogDensity = 0.01f;
        fogStartDistance = 50.0f;
        fogEndDistance = 400.0f;
        skyTopColor = {0.25f, 0.47f, 0.80f, 1};
        skyHorizonColor = {0.74f, 0.84f, 0.93f, 1};
        skyGroundColor = {0.36f, 0.38f, 0.40f, 1};
    }
};

}  // namespace platform
