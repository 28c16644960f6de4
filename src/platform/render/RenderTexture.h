#pragma once

#include "platform/render/Texture.h"

namespace platform {

// Colour target a camera can draw into (minimap, scope); a RawImage shows it. The renderer
// owns the GPU side and sizes it to width x height.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);

    int depth() const { return depth_; }
    // Changing the size re-creates the GPU target.
    void SetSize(int width, int height);

private:
    int depth_;
};

}  // namespace platform
