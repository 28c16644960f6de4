#pragma once

#include "platform/scene/Component.h"

namespace platform {

// The ears, usually on the camera. The first live listener of a scene is used; without one
// nothing is heard. The pause and volume are process-wide and survive scene loads.
class AudioListener final : public Component {
public:
    // Holds every source that does not ignore the listener pause (modal dialogs, loading).
    static inline bool pause = false;
    // Master volume, 0..1.
    static inline float volume = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
