#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

class Texture;
class Texture2D;
class RenderTexture;

// GPU textures for the model's Texture2D and RenderTexture objects, keyed by texture id.
// Texture2D uploads follow QualitySettings: the texture limit drops top mip levels and the
// anisotropic mode sets the filtering; both are re-applied when the settings change.
class GlTextureCache {
public:
    struct Target {
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };

    GlTextureCache() = default;
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;
    ~GlTextureCache();

    // GL texture name to sample for any model texture (0 when there is none), and the mip
    // bias (levels) the shader passes to texture() for it: GL ES has no per-texture bias, so
    // both GLs apply it in the shader.
    unsigned Texture(const platform::Texture* t, int frame, float* lodBias = nullptr);
    // Framebuffer of a render texture, created or resized as needed.
    const Target& RenderTarget(const RenderTexture& rt, int frame);
    // Drops textures not used for a while (the model does not report deletions).
    void Collect(int frame);

    // Largest anisotropy used; 1 without the extension and on a software rasteriser.
    float maxAnisotropy() const { return maxAniso_; }
    bool softwareRasterizer() const { return software_; }
    void DetectAnisotropy();
    // Mip bias (levels) standing in for anisotropic filtering where it is not used.
    static constexpr float kSharpLodBias = -0.5f;

private:
    struct Entry {
        unsigned tex = 0;
        uint64_t version = 0;
        int limit = -1;   // texture limit applied
        int aniso = -1;   // anisotropy applied
        float lodBias = 0;
        int levels = 1;
        int lastUsedFrame = 0;
        bool isTarget = false;
        Target target;
    };
    void Upload(Entry& e, const Texture2D& t);
    void ApplyQuality(Entry& e, const platform::Texture& t);
    static void Free(Entry& e);

    std::unordered_map<uint64_t, Entry> entries_;
    float maxAniso_ = 1.0f;
    bool software_ = false;
};

}  // namespace platform
