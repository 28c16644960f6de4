/*
 * Turns model textures into GL objects on first use and keeps them in a map by texture id. A
 * Texture2D goes through Upload when its version changes, then through ApplyQuality, which skips
 * the GL calls if the entry already records the same settings. A RenderTexture goes to
 * RenderTarget, which builds a framebuffer and rebuilds it when the size changes. Both paths stamp
 * the entry with the frame number, and Collect frees entries by that stamp. A context must be
 * current, for the destructor too; until DetectAnisotropy has run, the cache acts as if there were
 * no anisotropic filtering.
 */
#include "render/GlTextureCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/render/QualitySettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "render/GlDriver.h"

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace platform {

GlTextureCache::~GlTextureCache() {
    for (auto& [id, e] : entries_) Free(e);
}

// For a render target, tex and target.color are the same GL name, so the colour texture is deleted
// once, through tex. Zeroing the names lets RenderTarget fill the entry again after a resize.
void GlTextureCache::Free(Entry& e) {
    if (e.tex) glDeleteTextures(1, &e.tex);
    if (e.target.fbo) glDeleteFramebuffers(1, &e.target.fbo);
    if (e.target.depth) glDeleteRenderbuffers(1, &e.target.depth);
    e.tex = 0;
    e.target = Target();
}

// On a software rasteriser the maximum stays 1 even if the extension is offered, and ApplyQuality
// then answers a wish for anisotropy with the mip bias.
void GlTextureCache::DetectAnisotropy() {
    maxAniso_ = 1.0f;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    software_ = IsSoftwareRasterizer(renderer ? renderer : "");
    if (software_) return;
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
        GLfloat v = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &v);
        maxAniso_ = std::max(1.0f, v);
    }
}

void GlTextureCache::Upload(Entry& e, const Texture2D& t) {
    if (!e.tex) glGenTextures(1, &e.tex);
    glBindTexture(GL_TEXTURE_2D, e.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels32().data());
    const bool mips = t.mipmaps && t.filterMode != FilterMode::Point;
    e.levels = 1;
    if (mips) {
        glGenerateMipmap(GL_TEXTURE_2D);
        // Length of the full mip chain down to 1x1: 256x64 gives 1 + log2(256) = 9, and 300x100
        // gives 1 + floor(8.2) = 9.
        e.levels = 1 + static_cast<int>(std::floor(std::log2(static_cast<float>(std::max(t.width(), t.height())))));
    }
    GLint wrap = t.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GLint mag = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // A filter that reads mips would make a texture without them incomplete, so the magnifying
    // filter serves for both.
    GLint min = !mips ? mag : (t.filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    e.version = t.version();
    // Anisotropy is clamped to at least 1, so -1 cannot match and the next ApplyQuality sets the
    // parameters afresh.
    e.limit = e.aniso = -1;
    e.lodBias = 0;
}

// With 9 levels and a texture limit of 2, a 256-texel texture samples from its 64-texel level.
// Without mips, levels is 1 and the limit falls to 0.
void GlTextureCache::ApplyQuality(Entry& e, const platform::Texture& t) {
    // The limit drops the largest mip levels, as far as the texture has them.
    int limit = std::min(QualitySettings::masterTextureLimit(), e.levels - 1);
    int aniso = 1;
    switch (QualitySettings::anisotropicFiltering()) {
        case AnisotropicFiltering::Disable: aniso = 1; break;
        case AnisotropicFiltering::Enable: aniso = t.anisoLevel; break;
        // Forced: at least 9, the usual floor when a game forces it on.
        case AnisotropicFiltering::ForceEnable: aniso = std::max(9, t.anisoLevel); break;
    }
    // Without usable anisotropy a wish for it still sharpens: the mip level is picked half a
    // level finer, which costs a software rasteriser nothing extra.
    const float bias = aniso > 1 && maxAniso_ <= 1.0f && e.levels > 1 ? kSharpLodBias : 0.0f;
    // Clamped after the bias is chosen: with a maximum of 1 every request becomes 1 here, and the
    // wish for sharpness could no longer be seen.
    aniso = std::clamp(aniso, 1, static_cast<int>(maxAniso_));
    if (limit == e.limit && aniso == e.aniso && bias == e.lodBias) return;
    glBindTexture(GL_TEXTURE_2D, e.tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, limit);
    if (maxAniso_ > 1.0f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(aniso));
    e.limit = limit;
    e.aniso = aniso;
    e.lodBias = bias;
}

// Uploading or applying settings binds the texture on the active unit, so callers bind what they
// want to sample after this call.
unsigned GlTextureCache::Texture(const platform::Texture* t, int frame, float* lodBias) {
    if (lodBias) *lodBias = 0;
    if (!t) return 0;
    if (auto* rt = dynamic_cast<const RenderTexture*>(t)) return RenderTarget(*rt, frame).color;
    auto* t2 = dynamic_cast<const Texture2D*>(t);
    if (!t2) return 0;
    Entry& e = entries_[t->id()];
    if (!e.tex || e.version != t->version()) Upload(e, *t2);
    ApplyQuality(e, *t);
    e.lastUsedFrame = frame;
    if (lodBias) *lodBias = e.lodBias;
    return e.tex;
}

// The reference points into the map entry. It outlasts later insertions, but not Collect erasing
// the entry.
const GlTextureCache::Target& GlTextureCache::RenderTarget(const RenderTexture& rt, int frame) {
    Entry& e = entries_[rt.id()];
    e.isTarget = true;
    e.lastUsedFrame = frame;
    if (e.target.fbo && e.target.width == rt.width() && e.target.height == rt.height()) return e.target;
    Free(e);
    // Whoever is drawing keeps its framebuffer and viewport.
    GLint prevFbo = 0, prevViewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    glGetIntegerv(GL_VIEWPORT, prevViewport);
    Target& t = e.target;
    t.width = rt.width();
    t.height = rt.height();
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint filter = rt.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (rt.depth() > 0) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    // A scissor box left by a camera would confine the clear to part of the target.
    glDisable(GL_SCISSOR_TEST);
    // Starts cleared, so a target shown before its camera first draws is not garbage.
    glViewport(0, 0, t.width, t.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | (t.depth ? GL_DEPTH_BUFFER_BIT : 0));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
    glViewport(prevViewport[0], prevViewport[1], prevViewport[2], prevViewport[3]);
    // Lets Texture and Free treat the colour attachment like any other texture.
    e.tex = t.color;
    return t;
}

void GlTextureCache::Collect(int frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Render targets keep their picture between a timer-driven camera's renders.
        int idle = it->second.isTarget ? 3600 : 600;
        // A texture last used in frame 100 goes at the first Collect after frame 700, a render
        // target after frame 3700.
        if (frame - it->second.lastUsedFrame > idle) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
