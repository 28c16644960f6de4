#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A TrueType font baked into glyph textures on demand, one atlas per pixel size (Latin-1).
class FontAtlas {
public:
    struct Glyph {
        float x0, y0, x1, y1;  // quad relative to the pen on the baseline, pixels, y up
        float u0, v0, u1, v1;
        float advance;
    };
    struct Face {
        int pixelSize = 0;
        unsigned texture = 0;
        float ascent = 0, descent = 0, lineHeight = 0;  // pixels; descent is negative
        Glyph glyphs[224];                              // code points 32..255
        const Glyph* Find(uint32_t cp) const { return cp >= 32 && cp < 256 ? &glyphs[cp - 32] : &glyphs['?' - 32]; }
    };

    FontAtlas() = default;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    bool Load(const std::string& path, std::string* error);
    bool loaded() const { return !data_.empty(); }
    // Baked face for a size (clamped to 4..160 px); needs a current GL context.
    const Face* FaceFor(float pixelSize);

    // Advance width of a UTF-8 string at a face's size, pixels.
    static float Measure(const Face& face, std::string_view utf8);
    // Next code point of a UTF-8 string (bad bytes read as '?').
    static uint32_t Next(std::string_view s, size_t& i);

private:
    std::vector<unsigned char> data_;
    std::map<int, std::unique_ptr<Face>> faces_;
};

}  // namespace platform
