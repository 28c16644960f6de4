#pragma once

#include "platform/math/Color.h"

namespace platform {

// Tints a selectable gives its target graphic in each state (multiplied onto its colour).
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = Color::FromBytes(245, 245, 245);
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    float colorMultiplier = 1.0f;  // 1..5, brightens all states
};

}  // namespace platform
