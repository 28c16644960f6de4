/*
 * Holds an image in CPU memory as RGBA bytes, row by row, and converts to and from Color. The
 * buffer always has width x height x 4 bytes after construction and Resize, which the pixel index
 * relies on.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GraphicsDevice.h"
#include "platform/render/RenderTexture.h"

namespace platform {

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture2D::Texture2D(int width, int height, Color fill) : Texture(width, height) {
    // Uses the clamped members, not the parameters, which may be 0 or negative.
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = ToByte(fill.r);
        pixels_[i + 1] = ToByte(fill.g);
        pixels_[i + 2] = ToByte(fill.b);
        pixels_[i + 3] = ToByte(fill.a);
    }
}

// Coordinates outside the image read the nearest edge pixel, whereas SetPixel ignores them.
Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

// A buffer of the wrong size is refused and the image stays as it was.
bool Texture2D::SetPixels32(const std::vector<uint8_t>& rgba) {
    if (rgba.size() != pixels_.size()) return false;
    pixels_ = rgba;
    return true;
}

// The old image is discarded and becomes opaque white.
void Texture2D::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 255);
    Touch();
}

bool Texture2D::ReadPixels(const RenderTexture& rt) {
    GraphicsDevice* device = GraphicsDevice::current();
    if (!device) return false;
    // Read into a local buffer first, so a failed read changes neither size nor pixels.
    std::vector<uint8_t> rgba;
    if (!device->ReadPixels(rt, rgba)) return false;
    width_ = rt.width();
    height_ = rt.height();
    pixels_ = std::move(rgba);
    return true;
}

}  // namespace platform
