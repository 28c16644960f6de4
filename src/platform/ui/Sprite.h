#pragma once

#include <string>

#include "platform/math/Rect.h"

namespace platform {

class Texture;  // owned by the render model; the UI only carries the handle

// A picture for an Image: a texture (or none) and the part of it to show.
// The texture outlives every sprite that names it (textures are loaded once per run).
struct Sprite {
    std::string name;
    const Texture* texture = nullptr;
    Rect uv{0, 0, 1, 1};  // normalised texture coordinates

    bool empty() const { return texture == nullptr && name.empty(); }
    bool operator==(const Sprite& o) const { return name == o.name && texture == o.texture && uv == o.uv; }
};

}  // namespace platform
