#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace platform {

// A sprite (or a plain coloured quad when it has none) filling the element's rect.
class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  // 0..1 of the rect shown when Filled
    // Fit the sprite inside the rect at its own aspect instead of stretching it.
    bool preserveAspect = false;
};

}  // namespace platform
