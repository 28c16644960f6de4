#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace platform {

// RGBA8 image in memory, rows from the bottom up (pixel (0, 0) is the lower left).
// Edits become visible to the renderer after Apply().
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, Color fill = Color::white());

    bool mipmaps = true;

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // Whole image as width*height*4 bytes; a wrong size is refused (returns false).
    bool SetPixels32(const std::vector<uint8_t>& rgba);
    const std::vector<uint8_t>& pixels32() const { return pixels_; }
    void Resize(int width, int height);
    void Apply() { Touch(); }

    // Copies the pixels of `rt` (the graphics device reads them back); false when there is no
    // device (headless) or the read fails, leaving this texture as it was.
    bool ReadPixels(const class RenderTexture& rt);

private:
    std::vector<uint8_t> pixels_;
};

}  // namespace platform
