/*
 * Sets up a clamped colour target; SetSize keeps both sides at least 1, then takes a new version.
 */
#include "platform/render/RenderTexture.h"

namespace platform {

RenderTexture::RenderTexture(int width, int height, int depthBits) : Texture(width, height), depth_(depthBits) {
    wrapMode = TextureWrapMode::Clamp;
}

void RenderTexture::SetSize(int width, int height) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
    Touch();
}

}  // namespace platform
