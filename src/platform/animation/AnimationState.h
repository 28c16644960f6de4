#pragma once

#include <string>

namespace platform {

enum class WrapMode {
    Default,  // the owning LegacyAnimation's wrapMode
    Once,     // stops and rewinds at the end
    Loop,
};

// One clip of a LegacyAnimation and its playback.
struct AnimationState {
    std::string name;
    float length = 1.0f;  // seconds at speed 1
    float speed = 1.0f;   // negative plays backwards
    float time = 0.0f;    // seconds into the clip
    WrapMode wrapMode = WrapMode::Default;
    bool enabled = false;  // playing
    float weight = 0.0f;   // 1 while playing

    float normalizedTime() const { return length > 0.0f ? time / length : 0.0f; }
};

}  // namespace platform
