#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "render/FontAtlas.h"
#include "platform/ui/UIDrawOrder.h"
#include "render/GlShader.h"

namespace platform {

class Scene;
class Text;
class GlTextureCache;
struct RenderStats;

// Draws the canvases of a scene over the frame: images, raw images and texts of every shown
// canvas in drawing order, at their rect's screen corners (so rotation and scale follow the
// rect), batched while the texture stays the same. Also draws plain text for the overlay.
class UiRenderer {
public:
    UiRenderer() = default;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    // Font problems are not fatal: texts are skipped and `fontWarning()` says why.
    bool Initialize(std::string* error);
    const std::string& fontWarning() const { return fontWarning_; }

    void DrawCanvases(Scene& scene, int width, int height, GlTextureCache& textures, int frame, RenderStats& stats);
    // Left-aligned lines from the top-left corner on a dark backing (pixels).
    void DrawOverlay(const std::string& text, int width, int height, RenderStats& stats);

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    enum class Mode { Color = 0, Texture = 1, Glyph = 2 };
    void Begin(int width, int height);
    void End();
    void Use(Mode mode, unsigned texture, float lodBias = 0);
    void Flush();
    // Corners in order bottom-left, top-left, top-right, bottom-right.
    void Quad(const Vector2 p[4], const Vector2 uv[4], const Color& c);
    void Triangle(const Vector2 p[3], const Vector2 uv[3], const Color& c);

    // Glyph quads of a text laid out in a w x h box, independent of where the box sits on
    // screen, so that they can be kept while the text and its box stay the same.
    struct GlyphQuad {
        float x0, y0, x1, y1;  // pixels from the line origin along the box axes
        float u0, v0, u1, v1;
    };
    struct LaidLine {
        float pen, baseline;  // line origin in the box, pixels from its bottom-left
        size_t first, count;  // its quads
    };
    struct TextLayout {
        const FontAtlas::Face* face = nullptr;  // null: nothing to draw
        std::vector<LaidLine> lines;
        std::vector<GlyphQuad> quads;
    };
    // Everything of a Text and its rect that its layout depends on, but the string (kept
    // beside it and compared in place, so that an unchanged text is not copied every frame).
    struct TextKey {
        int fontSize, minSize, maxSize, alignment, style;
        float lineSpacing, width, height, scale;  // box in pixels, pixels per canvas unit
        bool richText, bestFit, horizontalOverflow, verticalOverflow;
        bool operator==(const TextKey&) const = default;
    };
    struct CachedText {
        TextKey key;
        std::string text;
        TextLayout layout;
        int lastFrame = 0;
    };

    // Lays out `text` into a w x h box (pixels).
    void Layout(std::string_view text, float pixelSize, int alignment, bool wrap, bool clip, float lineSpacing,
                float w, float h, bool bold, TextLayout& out);
    // Places a layout's quads in the box spanned by origin + axisX*[0,w] + axisY*[0,h].
    void Emit(const TextLayout& layout, Vector2 origin, Vector2 axisX, Vector2 axisY, const Color& color);
    // A light text gets a dark rim first (the glyphs again, nudged to the four diagonals), so
    // it reads over a pale wall as well as over the sky; same batch, no extra draw call.
    void EmitOutlined(const TextLayout& layout, Vector2 origin, Vector2 axisX, Vector2 axisY, const Color& color,
                      float pixelSize);
    // The layout of a Text, from the cache while its key is unchanged.
    const TextLayout& LayoutOf(const Text& text, const TextKey& key, int frame);

    GlShader shaders_[3];  // by Mode
    FontAtlas font_;
    std::string fontWarning_;
    unsigned vao_ = 0, vbo_ = 0;
    std::vector<Vertex> batch_;
    Mode mode_ = Mode::Color;
    unsigned texture_ = 0;
    float lodBias_ = 0;
    int quads_ = 0, draws_ = 0;
    std::unordered_map<const Text*, CachedText> textCache_;
    // Scratch kept between frames, so that a steady frame allocates nothing.
    std::vector<UIDrawOrder::Item> items_;
    std::vector<std::string_view> lines_;
    std::string stripped_;
    TextLayout overlayLayout_;
};

}  // namespace platform
