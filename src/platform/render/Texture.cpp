/*
 * Keeps sizes at least 1 and numbers changes from one atomic counter shared by all textures,
 * starting at 2.
 */
#include "platform/render/Texture.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<uint64_t> nextTextureVersion{1};
}  // namespace

Texture::Texture(int width, int height)
    : width_(width < 1 ? 1 : width), height_(height < 1 ? 1 : height) {}

void Texture::Touch() { version_ = ++nextTextureVersion; }

}  // namespace platform
