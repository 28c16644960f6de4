/*
 * Draws user interface pictures and text with OpenGL by gathering triangles in one CPU-side batch
 * and sending it when the mode, texture or LOD bias changes. Initialize has to succeed first; a
 * pass then runs Begin, Use followed by Quad or Triangle, and End, which sends what is left. Text
 * takes a longer path: StripTags removes markup, Wrap splits lines, Layout builds glyph quads
 * relative to the box, and Emit places them on screen. Canvas texts keep their layout between
 * frames in textCache_, while the overlay lays out anew. The scratch members lines_ and stripped_
 * are shared, so their contents last only until the next text is processed.
 */
#include "render/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawOrder.h"
#include "render/GlTextureCache.h"
#include "render/RenderStats.h"
#include "render/ShaderSources.h"

#ifndef BAYSIDE_FONT
// A build may define its own path. The file is opened at run time by Initialize, so it has to
// exist on the machine that runs the program.
#define BAYSIDE_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace platform {

namespace {

// Removes markup tags (<b>, <color=...>, </size>...) that rich text may carry, into `out`
// (its buffer is reused from text to text).
void StripTags(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            size_t close = s.find('>', i);
            // A '<' with no '>' after it, or with an unlisted name behind it, stays in the text as
            // an ordinary character. "<color=red>" gives the key "color" and "</size>" gives
            // "size", so both vanish, while "a < b > c" comes through whole. The match is
            // case-sensitive.
            if (close != std::string_view::npos) {
                std::string_view tag = s.substr(i + 1, close - i - 1);
                if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
                std::string_view key = tag.substr(0, tag.find('='));
                if (key == "b" || key == "i" || key == "size" || key == "color" || key == "material" || key == "quad") {
                    // Lands on the '>' itself; the loop's own increment then steps past it.
                    i = close;
                    continue;
                }
            }
        }
        out += s[i];
    }
}

// Breaks text into lines no wider than maxWidth (pixels) at spaces; words longer than a line
// stay whole. Explicit newlines always break. The lines are views into `text`: a line is
// always one stretch of it (its words with the spaces between them), so nothing is copied.
void Wrap(const FontAtlas::Face& face, std::string_view text, bool wrap, float maxWidth,
          std::vector<std::string_view>& lines) {
    lines.clear();
    size_t start = 0;
    // The test is <= so that empty text still gives one empty line and a trailing newline gives a
    // last empty one: "a\n" becomes "a" and "".
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!wrap || FontAtlas::Measure(face, para) <= maxWidth) {
            lines.push_back(para);
        } else {
            std::string_view line;
            size_t lineBegin = 0;  // where `line` starts in the paragraph
            size_t i = 0;
            while (i < para.size()) {
                size_t sp = para.find(' ', i);
                size_t wordEnd = sp == std::string_view::npos ? para.size() : sp;
                std::string_view word = para.substr(i, wordEnd - i);
                // Taken from the paragraph, not joined from pieces, so the spaces between the
                // words are measured too. With room for five equal characters, "aa bb cc" grows to
                // "aa bb", finds "aa bb cc" too wide, stores "aa bb" and starts again at "cc".
                std::string_view candidate = line.empty() ? word : para.substr(lineBegin, wordEnd - lineBegin);
                // The first word of a line is accepted without measuring; this is what keeps an
                // overlong word whole and stops an empty line being pushed before it.
                if (!line.empty() && FontAtlas::Measure(face, candidate) > maxWidth) {
                    lines.push_back(line);
                    line = word;
                    lineBegin = i;
                } else {
                    if (line.empty()) lineBegin = i;
                    line = candidate;
                }
                if (sp == std::string_view::npos) break;
                i = sp + 1;
            }
            // The loop stores a line only when the next word overflows it, so the last one is
            // still pending here.
            lines.push_back(line);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

}  // namespace

// Needs the GL context to be current still. The ids remain zero if Initialize stopped at a shader
// or never ran, and then there is nothing to delete.
UiRenderer::~UiRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::Initialize(std::string* error) {
    // The order has to match the values of Mode, because Flush picks the shader by casting the
    // mode to an index.
    const char* defines[3] = {"", "#define UI_TEXTURE\n", "#define UI_GLYPH\n"};
    for (int m = 0; m < 3; ++m)
        if (!shaders_[m].Build("ui", shaders::kUiVertex, shaders::kUiFragment, error, defines[m])) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    // Must mirror the Vertex struct: position at byte 0, texture coordinates at 8, colour at 16,
    // 32 bytes in all. The vertex array remembers these settings together with the buffer, so
    // Begin only has to bind vao_.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    std::string why;
    if (!font_.Load(BAYSIDE_FONT, &why)) {
        // Texts are skipped, everything else still draws.
        fontWarning_ = why + " (texts will not be drawn; install fonts-dejavu-core)";
    }
    return true;
}

void UiRenderer::Begin(int width, int height) {
    // Uniform values belong to a program, so each of the three needs its own copy of the screen
    // size. Sampler 0 matches the texture unit made active below.
    for (GlShader& sh : shaders_) {
        sh.Use();
        sh.Set("uScreen", Vector2(static_cast<float>(width), static_cast<float>(height)));
        sh.Set("uTex", 0);
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // rotated or mirrored rects and y-flipped glyphs face either way
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that drawing over an opaque target leaves it opaque: a source
    // alpha of 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The batch and the remembered state start from known values, since Use compares against them.
    // The counters cover one Begin/End pass and are added to the stats by the caller.
    batch_.clear();
    mode_ = Mode::Color;
    texture_ = 0;
    lodBias_ = 0;
    quads_ = draws_ = 0;
}

void UiRenderer::End() {
    // Has to come before the state changes below, as the remaining triangles need the vertex array
    // and blending. Depth writes go back on because glClear obeys the depth mask too.
    Flush();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Call this before adding geometry: triangles already batched are sent under the old state, and
// only then is the new state stored. Colour mode ignores the texture id, so plain shapes are not
// split over it.
void UiRenderer::Use(Mode mode, unsigned texture, float lodBias) {
    if (mode == Mode::Color) texture = 0;
    if (mode == mode_ && texture == texture_ && lodBias == lodBias_) return;
    Flush();
    mode_ = mode;
    texture_ = texture;
    lodBias_ = lodBias;
}

void UiRenderer::Flush() {
    // A change of state with nothing gathered costs no draw call, for example the first Use of a
    // pass.
    if (batch_.empty()) return;
    GlShader& sh = shaders_[static_cast<int>(mode_)];
    sh.Use();
    sh.Set("uLodBias", lodBias_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage on each upload lets the driver keep the previous contents for draws still in
    // flight instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    ++draws_;
    batch_.clear();
}

void UiRenderer::Quad(const Vector2 p[4], const Vector2 uv[4], const Color& c) {
    // Two triangles share the diagonal from corner 0 to corner 2, six vertices without an index
    // buffer. Colour travels in each vertex, so differently tinted quads can share a batch.
    for (int k : {0, 1, 2, 0, 2, 3}) batch_.push_back({p[k].x, p[k].y, uv[k].x, uv[k].y, c.r, c.g, c.b, c.a});
    ++quads_;
}

// Leaves quads_ alone; the radial fill counts its whole pie as one quad.
void UiRenderer::Triangle(const Vector2 p[3], const Vector2 uv[3], const Color& c) {
    for (int k = 0; k < 3; ++k) batch_.push_back({p[k].x, p[k].y, uv[k].x, uv[k].y, c.r, c.g, c.b, c.a});
}

void UiRenderer::Layout(std::string_view raw, float pixelSize, int alignment, bool wrap, bool clip,
                        float lineSpacing, float w, float h, bool bold, TextLayout& out) {
    // Clearing the face first means an early return leaves a layout that Emit skips, even when the
    // buffers held another text before.
    out.face = nullptr;
    out.lines.clear();
    out.quads.clear();
    const FontAtlas::Face* face = font_.FaceFor(pixelSize);
    if (!face || raw.empty()) return;
    out.face = face;
    // Glyphs were baked at a whole pixel size; scale them to the exact one asked for.
    const float k = pixelSize / static_cast<float>(face->pixelSize);
    // Wrap measures in baked pixels, so the box width is converted to them. At size 18 with a face
    // baked at 20, k is 0.9 and a 180 pixel box allows 200 baked pixels.
    Wrap(*face, raw, wrap, w / k, lines_);
    const auto& lines = lines_;
    const float lineH = face->lineHeight * k * lineSpacing;
    const float asc = face->ascent * k, desc = face->descent * k;
    // Alignment runs from 0 to 8, row by row: 5 gives column 2 and row 1, the middle right.
    const int col = alignment % 3, row = alignment / 3;  // row 0 upper, 1 middle, 2 lower
    // Full line steps between the baselines, plus one ascent-to-descent span; descent is negative,
    // as y grows upwards. Three lines with step 20, ascent 15 and descent -4 need 59 pixels;
    // centred in a box of 100 they start at 79.5 and end at 20.5.
    const float blockH = lineH * static_cast<float>(lines.size() - 1) + (asc - desc);
    float top;  // y of the first line's ascent line, from the box bottom
    if (row == 0)
        top = h;
    else if (row == 1)
        top = (h + blockH) * 0.5f;
    else
        top = blockH;
    for (size_t li = 0; li < lines.size(); ++li) {
        float baseline = top - asc - lineH * static_cast<float>(li);
        // Lines past the bottom are cut (the first always shows, so a tight rect still reads).
        if (clip && li > 0 && baseline + desc < -0.5f) break;
        float lw = FontAtlas::Measure(*face, lines[li]) * k;
        // A line wider than its box gets a negative pen, so centred text spills evenly on both
        // sides and right-aligned text spills to the left.
        float pen = col == 0 ? 0.0f : (col == 1 ? (w - lw) * 0.5f : w - lw);
        // The quads are referred to by index, because the vector may move its storage while
        // growing.
        LaidLine line{pen, baseline, out.quads.size(), 0};
        float x = 0;
        const std::string_view s = lines[li];
        // No increment here: Next moves i past the character it reads.
        for (size_t i = 0; i < s.size();) {
            const FontAtlas::Glyph* g = face->Find(FontAtlas::Next(s, i));
            // Glyphs without any width to draw, such as a space, only move the pen.
            if (g->x1 > g->x0) {
                // Bold is the same glyph drawn twice, the second copy shifted right by a 24th of
                // the size but at least one pixel: 2 pixels at size 48. The advance stays the
                // same, so the measured line widths still hold.
                for (int pass = 0; pass < (bold ? 2 : 1); ++pass) {
                    float bx = x + static_cast<float>(pass) * std::max(1.0f, pixelSize / 24.0f);
                    out.quads.push_back(
                        {bx + g->x0 * k, g->y0 * k, bx + g->x1 * k, g->y1 * k, g->u0, g->v0, g->u1, g->v1});
                }
            }
            x += g->advance * k;
        }
        line.count = out.quads.size() - line.first;
        out.lines.push_back(line);
    }
}

void UiRenderer::Emit(const TextLayout& layout, Vector2 origin, Vector2 axisX, Vector2 axisY, const Color& color) {
    if (!layout.face) return;
    const bool axisAligned = std::fabs(axisX.y) < 1e-4f && std::fabs(axisY.x) < 1e-4f;
    Use(Mode::Glyph, layout.face->texture);
    for (const LaidLine& line : layout.lines) {
        Vector2 lineOrigin = origin + axisX * line.pen + axisY * line.baseline;
        // Whole-pixel origins keep upright text crisp. Rotated text is left unrounded, since
        // snapping its lines separately would shift them against each other.
        if (axisAligned) lineOrigin = Vector2(std::round(lineOrigin.x), std::round(lineOrigin.y));
        auto at = [&](float lx, float ly) { return lineOrigin + axisX * lx + axisY * ly; };
        for (size_t q = line.first; q < line.first + line.count; ++q) {
            const GlyphQuad& g = layout.quads[q];
            Vector2 p[4] = {at(g.x0, g.y0), at(g.x0, g.y1), at(g.x1, g.y1), at(g.x1, g.y0)};
            Vector2 uv[4] = {{g.u0, g.v0}, {g.u0, g.v1}, {g.u1, g.v1}, {g.u1, g.v0}};
            Quad(p, uv, color);
        }
    }
}

void UiRenderer::EmitOutlined(const TextLayout& layout, Vector2 origin, Vector2 axisX, Vector2 axisY,
                              const Color& color, float pixelSize) {
    // Weighted brightness decides on the rim: pure green (0.587) gets one, pure red (0.299) does
    // not.
    const float luminance = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
    if (luminance >= 0.45f) {
        // About a twentieth of the size: one pixel at small sizes, a clear rim on titles.
        const float d = std::max(1.0f, std::round(pixelSize / 20.0f));
        // The rim's alpha follows the text's, so both fade together.
        const Color rim{0, 0, 0, 0.8f * color.a};
        for (const Vector2 o : {Vector2(-d, -d), Vector2(d, -d), Vector2(-d, d), Vector2(d, d)})
            Emit(layout, origin + axisX * o.x + axisY * o.y, axisX, axisY, rim);
    }
    Emit(layout, origin, axisX, axisY, color);
}

const UiRenderer::TextLayout& UiRenderer::LayoutOf(const Text& text, const TextKey& key, int frame) {
    CachedText& cached = textCache_[&text];
    // A zero lastFrame marks an entry just created by the lookup. Since the map is keyed by
    // address, comparing key and string also protects against a new Text that reuses the address
    // of a destroyed one.
    const bool fresh = cached.lastFrame != 0 && cached.key == key && cached.text == text.text;
    // Updated on a cache hit as well, otherwise the periodic sweep in DrawCanvases would drop
    // texts that are still shown.
    cached.lastFrame = frame;
    if (fresh) return cached.layout;
    cached.key = key;
    cached.text = text.text;  // into the buffer the last string had, as long as it fits
    const float wPx = key.width, hPx = key.height, scale = key.scale;
    std::string_view s = cached.text;
    if (key.richText) {
        StripTags(cached.text, stripped_);
        s = stripped_;
    }
    float size = static_cast<float>(key.fontSize);
    // Starts from the minimum, which stays in force if no size fits or no face is available. The
    // search runs downwards in whole steps, so the first fit is the largest: with a range of 10 to
    // 40 and a fit at 27, it wraps 14 times.
    if (key.bestFit) {
        // Largest size whose wrapped lines fit the rect.
        size = static_cast<float>(key.minSize);
        for (int fs = key.maxSize; fs >= key.minSize; fs -= 1) {
            const FontAtlas::Face* f = font_.FaceFor(static_cast<float>(fs) * scale);
            if (!f) break;
            float kk = static_cast<float>(fs) * scale / static_cast<float>(f->pixelSize);
            Wrap(*f, s, !key.horizontalOverflow, wPx / kk, lines_);
            float widest = 0;
            for (std::string_view l : lines_) widest = std::max(widest, FontAtlas::Measure(*f, l) * kk);
            float hNeeded = f->lineHeight * kk * key.lineSpacing * static_cast<float>(lines_.size());
            // The width is tested as well as the height, because Wrap leaves long words whole and
            // does not break at spaces when horizontal overflow is on. Half a pixel of slack
            // absorbs rounding.
            if (hNeeded <= hPx + 0.5f && widest <= wPx + 0.5f) {
                size = static_cast<float>(fs);
                break;
            }
        }
    }
    const auto style = static_cast<Text::FontStyle>(key.style);
    bool bold = style == Text::FontStyle::Bold || style == Text::FontStyle::BoldAndItalic;
    Layout(s, size * scale, key.alignment, !key.horizontalOverflow, !key.verticalOverflow, key.lineSpacing, wPx, hPx,
           bold, cached.layout);
    return cached.layout;
}

void UiRenderer::DrawCanvases(Scene& scene, int width, int height, GlTextureCache& textures, int frame,
                              RenderStats& stats) {
    UIDrawOrder::Collect(scene, items_);
    // Leaves before Begin, so an empty interface touches no GL state.
    if (items_.empty()) return;
    Begin(width, height);
    for (const UIDrawOrder::Item& item : items_) {
        Graphic* g = item.graphic;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        const auto corners = rt->GetWorldCorners();  // bl, tl, tr, br in screen pixels
        const Vector2 bl(corners[0].x, corners[0].y), tl(corners[1].x, corners[1].y), tr(corners[2].x, corners[2].y),
            br(corners[3].x, corners[3].y);
        const Color c = g->drawColor();
        if (c.a <= 0.0f) continue;

        if (auto* text = dynamic_cast<Text*>(g)) {
            if (text->text.empty() || !font_.loaded()) continue;
            Rect local = rt->rect();
            // The box edges as seen on screen. Their lengths size the layout and their directions
            // are applied only in Emit, so a text that merely moves or turns can keep its cached
            // glyphs.
            Vector2 ex = br - bl, ey = tl - bl;
            float wPx = ex.magnitude(), hPx = ey.magnitude();
            // The lengths are divisors further down, so a collapsed rect is skipped.
            if (wPx < 1e-3f || hPx < 1e-3f) continue;
            // Canvas units to pixels along the rect (canvas scale times the rect's own scale).
            float scale = local.width > 1e-4f ? wPx / local.width : 1.0f;
            // Every input of the layout except the string has to be listed here, or a change to it
            // would keep showing the old glyphs. For the scale, a rect 200 units wide that covers
            // 300 pixels gives 1.5, so font size 20 is laid out at 30 pixels.
            const TextKey key{text->fontSize,
                              text->resizeTextMinSize,
                              text->resizeTextMaxSize,
                              static_cast<int>(text->alignment),
                              static_cast<int>(text->fontStyle),
                              text->lineSpacing,
                              wPx,
                              hPx,
                              scale,
                              text->richText,
                              text->resizeTextForBestFit,
                              text->horizontalOverflow,
                              text->verticalOverflow};
            EmitOutlined(LayoutOf(*text, key, frame), bl, ex / wPx, ey / hPx, c,
                         static_cast<float>(text->fontSize) * scale);
            continue;
        }

        const Texture* tex = nullptr;
        Rect uvRect{0, 0, 1, 1};
        bool filled = false;
        Image* image = dynamic_cast<Image*>(g);
        if (image) {
            tex = image->sprite.texture;
            uvRect = image->sprite.uv;
            filled = image->type == Image::Type::Filled;
        } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
            tex = raw->texture;
            uvRect = raw->uvRect;
            // A raw image without a texture draws white, as the UI does by default.
        }
        float bias = 0;
        unsigned glTex = tex ? textures.Texture(tex, frame, &bias) : 0;
        // An id of 0 falls back to a plain rectangle in the graphic's colour.
        Use(glTex ? Mode::Texture : Mode::Color, glTex, bias);

        Vector2 p0 = bl, ex = br - bl, ey = tl - bl;
        if (image && image->preserveAspect && tex) {
            // Fit the picture inside the rect at its own proportions.
            float tw = static_cast<float>(tex->width()) * uvRect.width, th = static_cast<float>(tex->height()) * uvRect.height;
            float rw = ex.magnitude(), rh = ey.magnitude();
            if (tw > 0 && th > 0 && rw > 0 && rh > 0) {
                // The smaller ratio wins, so the picture never exceeds the rect. A 200x100 picture
                // in a 300x300 rect gets s = 1.5, fw = 1 and fh = 0.5, and the origin moves up by
                // a quarter of the height to centre it.
                float s = std::min(rw / tw, rh / th);
                float fw = tw * s / rw, fh = th * s / rh;
                p0 = p0 + ex * ((1 - fw) * 0.5f) + ey * ((1 - fh) * 0.5f);
                ex = ex * fw;
                ey = ey * fh;
            }
        }
        auto at = [&](float u, float v) { return p0 + ex * u + ey * v; };
        // Uses the same fractions as the position above, so a partial fill crops the picture
        // instead of squeezing it.
        auto uvAt = [&](float u, float v) { return Vector2(uvRect.x + uvRect.width * u, uvRect.y + uvRect.height * v); };
        float fill = image ? Mathf::Clamp01(image->fillAmount) : 1.0f;
        // Takes in everything that ends as one rectangle, including a completed radial fill.
        // Horizontal fills grow from the left and vertical ones from the bottom.
        if (!filled || fill >= 1.0f || image->fillMethod != Image::FillMethod::Radial360) {
            float u1 = 1, v1 = 1;
            if (filled && image->fillMethod == Image::FillMethod::Horizontal) u1 = fill;
            if (filled && image->fillMethod == Image::FillMethod::Vertical) v1 = fill;
            if (u1 <= 0 || v1 <= 0) continue;
            Vector2 p[4] = {at(0, 0), at(0, v1), at(u1, v1), at(u1, 0)};
            Vector2 uv[4] = {uvAt(0, 0), uvAt(0, v1), uvAt(u1, v1), uvAt(u1, 0)};
            Quad(p, uv, c);
        } else if (fill > 0) {
            // Clockwise from the top, as a pie of `fill` of the full turn.
            const int segments = 48;
            // Slices in proportion to the fill, at most 7.5 degrees each: 0.3 gives 14.4, rounded
            // up to 15 slices of 7.2 degrees.
            int n = std::max(1, static_cast<int>(std::ceil(segments * fill)));
            // Follows an angle from the centre to the border of the unit square by scaling its
            // larger component to 0.5. Angle 0 gives (0.5, 1), the top middle, and 45 degrees
            // gives the corner (1, 1). The larger component is at least about 0.7, so the division
            // cannot hit zero.
            auto edge = [&](float a) {
                float dx = std::sin(a), dy = std::cos(a);
                float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
                return Vector2(0.5f + dx * t, 0.5f + dy * t);
            };
            for (int i = 0; i < n; ++i) {
                float a0 = 2 * Mathf::PI * fill * static_cast<float>(i) / static_cast<float>(n);
                float a1 = 2 * Mathf::PI * fill * static_cast<float>(i + 1) / static_cast<float>(n);
                Vector2 e0 = edge(a0), e1 = edge(a1);
                Vector2 p[3] = {at(0.5f, 0.5f), at(e0.x, e0.y), at(e1.x, e1.y)};
                Vector2 uv[3] = {uvAt(0.5f, 0.5f), uvAt(e0.x, e0.y), uvAt(e1.x, e1.y)};
                Triangle(p, uv, c);
            }
            ++quads_;
        }
    }
    End();
    // Read after End, whose flush may add the last draw call.
    stats.uiQuads += quads_;
    stats.drawCalls += draws_;
    // Texts not drawn for a while (hidden, destroyed) let go of their layouts.
    if (frame % 120 == 0) std::erase_if(textCache_, [&](const auto& kv) { return kv.second.lastFrame != frame; });
}

void UiRenderer::DrawOverlay(const std::string& text, int width, int height, RenderStats& stats) {
    Begin(width, height);
    // 15 pixels at the 720-line reference, scaled with the window like the HUD.
    const float scale = std::max(0.6f, static_cast<float>(height) / 720.0f);
    // A height of 1080 gives 22.5 pixels; below 432 the scale stops at 0.6, which keeps the text
    // at 9.
    const float size = 15.0f * scale;
    const FontAtlas::Face* face = font_.FaceFor(size);
    if (face) {
        Wrap(*face, text, false, 1e9f, lines_);
        float widest = 0;
        for (std::string_view l : lines_) widest = std::max(widest, FontAtlas::Measure(*face, l));
        const float pad = 4 * scale;
        float h = face->lineHeight * static_cast<float>(lines_.size()) + 2 * pad;
        // One and a half pads on either side, matching the text origin passed to Emit below.
        float w = widest + 3 * pad;
        // Top centre: the HUD keeps its texts in the top-left corner and its buttons and the
        // minimap in the top-right one.
        const float x0 = std::floor((static_cast<float>(width) - w) * 0.5f), top = static_cast<float>(height);
        Vector2 p[4] = {{x0, top - h}, {x0, top}, {x0 + w, top}, {x0 + w, top - h}};
        Vector2 uv[4] = {};
        // The backing is batched first; Emit then switches to glyph mode, which flushes it, so the
        // text lands on top.
        Use(Mode::Color, 0);
        Quad(p, uv, Color(0, 0, 0, 0.6f));
        // Changes every frame (timings): laid out afresh each time, into the same buffers.
        Layout(text, size, 0, false, false, 1.0f, w, h - 2 * pad, false, overlayLayout_);
        Emit(overlayLayout_, {x0 + 1.5f * pad, top - h + pad}, {1, 0}, {0, 1}, Color(1, 1, 0.85f, 1));
    }
    End();
    stats.uiQuads += quads_;
    stats.drawCalls += draws_;
}

}  // namespace platform
