#pragma once

#include "platform/math/Rect.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Texture;

// A texture drawn as it is (a camera's render texture, a full-screen cover). The texture is
// owned by the render model and outlives the image.
class RawImage final : public Graphic {
public:
    const Texture* texture = nullptr;
    Rect uvRect{0, 0, 1, 1};  // normalised texture coordinates shown
};

}  // namespace platform
