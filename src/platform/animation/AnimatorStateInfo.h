#pragma once

#include <string>
#include <string_view>

namespace platform {

// Snapshot of a layer's state as the game queries it.
struct AnimatorStateInfo {
    std::string name;  // empty when the layer plays nothing
    std::string layerName;
    // Cycles played since the state was entered: 1.5 is halfway through the second loop.
    // It keeps growing past 1 on states that do not loop.
    float normalizedTime = 0.0f;
    float length = 0.0f;           // seconds per cycle at speed 1
    float speed = 1.0f;            // the state's own speed
    float speedMultiplier = 1.0f;  // value of its speed parameter, 1 without one
    bool loop = false;

    // "State" or "Layer.State".
    bool IsName(std::string_view n) const {
        if (name.empty()) return false;
        if (n == name) return true;
        return n.size() == layerName.size() + 1 + name.size() && n.substr(0, layerName.size()) == layerName &&
               n[layerName.size()] == '.' && n.substr(layerName.size() + 1) == name;
    }
};

}  // namespace platform
