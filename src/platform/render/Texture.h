#pragma once

#include <cstdint>
#include <string>

#include "platform/render/InstanceId.h"

namespace platform {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

// Anything a material or a raw image can show. The renderer keeps the GPU copy, keyed by id()
// and refreshed when version() moves.
class Texture {
public:
    Texture(int width, int height);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture() = default;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    // 1 (off) to 16; QualitySettings may force or disable it.
    int anisoLevel = 1;

    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t id() const { return id_.value(); }
    uint64_t version() const { return version_; }

protected:
    void Touch();
    int width_;
    int height_;

private:
    InstanceId<Texture> id_;
    uint64_t version_ = 1;
};

}  // namespace platform
