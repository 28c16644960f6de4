/*
 * Keeps the font file's bytes, bakes them into one single-channel texture per whole pixel size and
 * measures text from the baked advances. Load has to succeed before FaceFor returns a face; the
 * first request for a size packs and uploads its atlas, later ones get the cached face. Measure
 * decodes UTF-8 through Next and looks each code point up in that face. The textures belong to
 * this object, so its destructor needs the GL context current too.
 */
#include "render/FontAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace platform {

FontAtlas::~FontAtlas() {
    for (auto& [size, f] : faces_)
        if (f->texture) glDeleteTextures(1, &f->texture);
}

bool FontAtlas::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "font " + path + ": cannot open the file";
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (bytes.empty() || !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        if (error) *error = "font " + path + ": not a TrueType font";
        return false;
    }
    // Replaced only after the bytes parsed, so a failed load leaves the earlier data in place.
    data_ = std::move(bytes);
    return true;
}

const FontAtlas::Face* FontAtlas::FaceFor(float pixelSize) {
    if (!loaded()) return nullptr;
    // Rounding before the lookup lets nearby sizes share a face: 15.6 and 16.3 both use 16.
    int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 160);
    auto it = faces_.find(size);
    if (it != faces_.end()) return it->second.get();

    auto face = std::make_unique<Face>();
    face->pixelSize = size;
    stbtt_fontinfo info;
    stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(size));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    face->ascent = asc * scale;
    face->descent = desc * scale;
    face->lineHeight = (asc - desc + gap) * scale;

    // Square-ish atlas big enough for 224 glyphs with a pixel of padding each.
    int side = 128;
    while (side * side < size * size * 224 * 0.9f && side < 4096) side *= 2;
    std::vector<unsigned char> pixels;
    std::vector<stbtt_packedchar> chars(224);
    // At 32 px the estimate is about 206,000 pixels, so packing starts with a side of 512. If the
    // glyphs don't fit, the side doubles and packing restarts on a cleared bitmap, up to 4096.
    for (;;) {
        pixels.assign(static_cast<size_t>(side) * side, 0);
        stbtt_pack_context pc{};
        stbtt_PackBegin(&pc, pixels.data(), side, side, 0, 1, nullptr);
        stbtt_PackSetOversampling(&pc, 1, 1);
        int ok = stbtt_PackFontRange(&pc, data_.data(), 0, static_cast<float>(size), 32, 224, chars.data());
        stbtt_PackEnd(&pc);
        if (ok || side >= 4096) break;
        side *= 2;
    }
    for (int i = 0; i < 224; ++i) {
        const stbtt_packedchar& c = chars[static_cast<size_t>(i)];
        Glyph& g = face->glyphs[i];
        // stb's y grows downwards from the baseline; ours grows up.
        g.x0 = c.xoff;
        g.x1 = c.xoff2;
        // The signs flip and the two ends swap, so y0 stays the bottom edge: stb offsets of -10
        // and 2 give y0 = -2 and y1 = 10.
        g.y0 = -c.yoff2;
        g.y1 = -c.yoff;
        g.u0 = c.x0 / static_cast<float>(side);
        g.u1 = c.x1 / static_cast<float>(side);
        g.v0 = c.y1 / static_cast<float>(side);  // v0 at the glyph's bottom
        g.v1 = c.y0 / static_cast<float>(side);
        g.advance = c.xadvance;
    }
    glGenTextures(1, &face->texture);
    glBindTexture(GL_TEXTURE_2D, face->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The map holds the face by unique_ptr, so this address stays valid when other sizes are
    // added.
    const Face* out = face.get();
    faces_.emplace(size, std::move(face));
    return out;
}

// Needs i < s.size(). Each call consumes at least one byte, which is what ends the loop in
// Measure.
uint32_t FontAtlas::Next(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    // The mask keeps the lead byte's payload bits. For 0xC3 0xA9, extra is 1, the lead gives 3,
    // and 3 << 6 | 0x29 makes 0xE9.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call starts on it and a
        // valid character there survives.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// Code points outside 32..255, line breaks included, count with the width of '?', because Find
// falls back to that glyph.
float FontAtlas::Measure(const Face& face, std::string_view utf8) {
    float w = 0;
    for (size_t i = 0; i < utf8.size();) w += face.Find(Next(utf8, i))->advance;
    return w;
}

}  // namespace platform
