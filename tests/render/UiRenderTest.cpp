/*
 * Draws canvases offscreen and checks text, images, textures and the overlay by counting or
 * sampling pixels. Scenes mostly use a camera that clears to black, so what is bright in the
 * picture comes from the UI. Rects are given in reference units of a canvas 1280 wide, and at the
 * fixture's 320 pixels four units make one pixel. The tests change a component or a quality
 * setting after a first picture and draw again, to show that layouts and textures kept from before
 * follow the change.
 */
#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "RenderFixture.h"
#include "render/SceneRenderer.h"

using namespace platform;

namespace render_test {
namespace {

Camera& BlackCamera(Scene& s) {
    SceneObject& o = s.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    Camera* c = o.AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color::black();
    return *c;
}

// All three channels must pass, so white text counts while pure red or green does not. Glyph edges
// that blend to half or less against black are left out.
bool Bright(const Color& c) { return c.r > 0.5f && c.g > 0.5f && c.b > 0.5f; }

struct Box {
    int x0, y0, x1, y1;
};
// Edges are cut down to whole pixels. Count leaves out its upper bounds, so xMax and yMax can be
// passed to it directly.
Box ScreenBox(const RectTransform& rt) {
    Rect r = rt.GetScreenRect();
    return {static_cast<int>(r.xMin()), static_cast<int>(r.yMin()), static_cast<int>(r.xMax()),
            static_cast<int>(r.yMax())};
}

TEST_F(RenderTest, TextIsDrawnInsideItsRectAtItsAlignment) {
    Text* text = nullptr;
    Load([&](Scene& s) {
        BlackCamera(s);
        UIBuilder ui(s);
        Canvas& c = ui.AddCanvas("HUD");
        text = &ui.AddText(c, "Label", UIRect::At(UIAnchor::Center, {-200, 100}, {400, 120}), "HELLO", 40,
                           Text::Anchor::MiddleLeft, Color::white());
    });
    // The 400 by 120 rect is 100 by 30 pixels here, centred 50 left of and 25 above the middle: x
    // from 60 to 160, y from 100 to 130.
    const Box box = ScreenBox(*text->rectTransform());
    ASSERT_TRUE(Draw("text_left"));
    const int inside = Count(box.x0, box.y0, box.x1, box.y1, Bright);
    const int everywhere = Count(0, 0, W, H, Bright);
    EXPECT_GT(inside, 40) << "the glyphs are drawn";
    // Equal counts over the rect and over the whole picture mean that no bright pixel fell
    // outside.
    EXPECT_EQ(everywhere, inside) << "and nowhere outside the rect";
    const int midX = (box.x0 + box.x1) / 2;
    EXPECT_GT(Count(box.x0, box.y0, midX, box.y1, Bright), inside * 0.9f) << "left aligned";

    text->alignment = Text::Anchor::MiddleRight;
    ASSERT_TRUE(Draw("text_right"));
    // The count from the first picture still serves, since the same glyphs have only moved to the
    // other half of the rect.
    EXPECT_GT(Count(midX, box.y0, box.x1, box.y1, Bright), inside * 0.9f) << "right aligned";

    // A bigger font covers more pixels; rotating the rect turns the text with it.
    text->alignment = Text::Anchor::MiddleCenter;
    text->fontSize = 80;
    ASSERT_TRUE(Draw("text_big"));
    // Twice the font size covers about four times the area, so more than double is a loose lower
    // limit.
    EXPECT_GT(Count(box.x0, box.y0, box.x1, box.y1, Bright), inside * 2);
    text->fontSize = 40;
    text->transform().SetLocalEulerAngles({0, 0, 90});
    ASSERT_TRUE(Draw("text_rotated"));
    // The screen rect is read again because the rotation changes it: 100 by 30 pixels becomes 30
    // by 100.
    const Box turned = ScreenBox(*text->rectTransform());
    EXPECT_GT(turned.y1 - turned.y0, turned.x1 - turned.x0);
    const int rotatedInside = Count(turned.x0, turned.y0, turned.x1, turned.y1, Bright);
    EXPECT_GT(rotatedInside, 40);
    EXPECT_EQ(Count(0, 0, W, H, Bright), rotatedInside);
}

// Layouts are kept between frames: whatever they depend on must still show at once.
TEST_F(RenderTest, TextIsLaidOutAgainWhenItsStringOrRectChanges) {
    Text* text = nullptr;
    Load([&](Scene& s) {
        BlackCamera(s);
        UIBuilder ui(s);
        Canvas& c = ui.AddCanvas("HUD");
        text = &ui.AddText(c, "Label", UIRect::At(UIAnchor::Center, {0, 0}, {480, 120}), "HELLO", 40,
                           Text::Anchor::UpperLeft, Color::white());
    });
    ASSERT_TRUE(Draw("text_once"));
    const int once = Count(0, 0, W, H, Bright);
    ASSERT_GT(once, 40);
    ASSERT_TRUE(Draw("text_once_again"));
    // Nothing changed between the two pictures, so the counts must match exactly, not just
    // roughly.
    EXPECT_EQ(Count(0, 0, W, H, Bright), once) << "the kept layout draws the same";

    text->text = "HELLO HELLO";
    ASSERT_TRUE(Draw("text_twice"));
    const int twice = Count(0, 0, W, H, Bright);
    EXPECT_GT(twice, once * 1.8f) << "the new string is drawn";
    Box box = ScreenBox(*text->rectTransform());
    const int midY = (box.y0 + box.y1) / 2;
    // The rect covers y from 75 to 105, and the text starts at its top. One line of size 40 is
    // about 10 pixels high and stays above the middle at 90, so anything bright below that would
    // be a second line.
    EXPECT_EQ(Count(0, 0, W, midY, Bright), 0) << "on one line";

    // A narrower rect wraps the second word onto a line of its own.
    text->rectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 160);
    ASSERT_TRUE(Draw("text_wrapped"));
    // The rect is now 160 / 4 = 40 pixels wide, so its box is read again. Its height is unchanged,
    // which keeps midY valid.
    box = ScreenBox(*text->rectTransform());
    EXPECT_GT(Count(box.x0, 0, box.x1, midY, Bright), 20) << "the second line";
    EXPECT_EQ(Count(0, 0, W, H, Bright), Count(box.x0, box.y0, box.x1, box.y1, Bright)) << "inside the rect";

    text->text = "";
    ASSERT_TRUE(Draw("text_empty"));
    // An empty string must clear the text; a kept layout of the old string would leave bright
    // pixels here.
    EXPECT_EQ(Count(0, 0, W, H, Bright), 0);
}

TEST_F(RenderTest, OverlaySitsTopCentreClearOfTheHudCornersAndScalesWithTheWindow) {
    // The HUD's texts end 400 reference pixels from the left; its buttons start 348 from the right.
    auto textBox = [&](int w, int h) {
        Resize(w, h);
        Load([](Scene& s) { BlackCamera(s); });
        auto* renderer = app::OffscreenRenderer(nullptr);
        // ASSERT_NE returns without a value and cannot be used in a lambda that returns a Box, so
        // the null case is handled by the early return below.
        EXPECT_NE(renderer, nullptr);
        if (!renderer) return Box{0, 0, 0, 0};
        renderer->SetOverlayText("60.0 fps  16.67 ms avg  2400.00 ms worst\ndraw calls 12");
        const bool drawn = Draw("overlay_" + std::to_string(h));
        // The overlay text is held by the renderer, not the scene, so it is cleared at once to
        // keep it out of later pictures.
        renderer->SetOverlayText("");
        EXPECT_TRUE(drawn);
        // The box starts inside out, so the first bright pixel sets all four edges. Unlike in
        // ScreenBox, x1 and y1 here are the last bright pixel itself.
        Box b{W, H, 0, 0};
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (Bright(At(x, y))) b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
        // The reference distances scale with the width: at 1920 the text must start right of 600
        // and end left of 1920 - 522 = 1398.
        EXPECT_GT(b.x0, W * 400 / 1280) << "clear of the coins and level texts at " << W;
        EXPECT_LT(b.x1, W - W * 348 / 1280) << "clear of the buttons at " << W;
        EXPECT_GT(b.y0, H * 3 / 4) << "at the top";
        return b;
    };
    Box small = textBox(1280, 720);
    Box large = textBox(1920, 1080);
    // The divisor is kept at 1 or more. If a picture had no bright pixels its height would come
    // out negative, and the ratio would miss 1.5.
    const float grow = static_cast<float>(large.y1 - large.y0) / static_cast<float>(std::max(1, small.y1 - small.y0));
    // The expected growth is that of the window, 1080 / 720 = 1.5.
    EXPECT_NEAR(grow, 1.5f, 0.2f);
}

TEST_F(RenderTest, ImagesDrawInCanvasSortingOrder) {
    Load([](Scene& s) {
        BlackCamera(s);
        UIBuilder ui(s);
        // The canvas with the higher order is made first, so drawing in creation order would put
        // red on top and fail.
        Canvas& top = ui.AddCanvas("Top", 5);
        ui.AddImage(top, "Green", UIRect::At(UIAnchor::Center, {0, 0}, {200, 200}), Color::green());
        Canvas& below = ui.AddCanvas("Below", 1);
        ui.AddImage(below, "Red", UIRect::At(UIAnchor::Center, {100, 0}, {200, 200}), Color::red());
    });
    ASSERT_TRUE(Draw("images_sorting"));
    // Green covers x from 135 to 185 and red from 160 to 210, so x = 170 lies in both.
    Color overlap = At(W / 2 + 10, H / 2);
    EXPECT_GT(overlap.g, 0.9f) << "the higher sorting order covers the other";
    EXPECT_LT(overlap.r, 0.1f);
    // 150 units come to 37 pixels, and x = 197 is past green's right edge at 185 but still on red.
    Color onlyRed = At(W / 2 + W * 150 / 1280, H / 2);
    EXPECT_GT(onlyRed.r, 0.9f);
}

TEST_F(RenderTest, RenderTextureShowsWhatItsCameraSees) {
    std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(64, 64);
    RawImage* shown = nullptr;
    Load([&](Scene& s) {
        // The main view sees only a dark blue clear: the red box sits on a layer it does not draw.
        Camera& main = BlackCamera(s);
        main.backgroundColor = Color(0, 0, 0.3f);
        main.cullingMask = ~LayerMask::Bit(8);
        auto red = std::make_shared<Material>("Red", Color::red());
        red->shader = "Unlit/Color";
        SceneObject& box = Primitives::CreateObject(s, PrimitiveType::Box, "Box", red);
        box.transform().SetPosition({0, 0, 5});
        box.SetLayer(8);
        // A map camera above, looking down at it, into the texture.
        SceneObject& mapCam = s.CreateObject("MapCamera");
        mapCam.transform().SetPosition({0, 10, 5});
        // Turned 90 degrees about x, the camera looks straight down from directly above the box at
        // z = 5.
        mapCam.transform().SetEulerAngles({90, 0, 0});
        Camera* c = mapCam.AddComponent<Camera>();
        c->orthographic = true;
        c->orthographicSize = 2;
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color::white();
        c->targetTexture = target;
        UIBuilder ui(s);
        Canvas& hud = ui.AddCanvas("HUD");
        // 360 units are 90 pixels, so the map fills a square in the bottom left corner.
        shown = &ui.AddRawImage(hud, "Map", UIRect::At(UIAnchor::BottomLeft, {0, 0}, {360, 360}), target.get());
    });
    ASSERT_TRUE(Draw("render_texture"));
    const Box map = ScreenBox(*shown->rectTransform());
    auto red = [](const Color& c) { return c.r > 0.5f && c.g < 0.3f && c.b < 0.3f; };
    auto white = [](const Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    const int mapW = map.x1 - map.x0, mapH = map.y1 - map.y0;
    EXPECT_TRUE(red(At(map.x0 + mapW / 2, map.y0 + mapH / 2))) << "the box in the middle of the map";
    EXPECT_TRUE(white(At(map.x0 + 3, map.y1 - 3))) << "the map's own clear colour around it";
    // Counting starts just past the map's right edge, so the red box shown in the map itself is
    // not counted.
    EXPECT_EQ(Count(map.x1 + 1, 0, W, H, red), 0) << "the main view does not see the box";

    // Read back through the model, as a screenshot of the map would be.
    Texture2D copy(1, 1);
    // The copy starts at 1 by 1 and takes on the size of the texture it reads, as the width check
    // shows.
    ASSERT_TRUE(copy.ReadPixels(*target));
    EXPECT_EQ(copy.width(), 64);
    EXPECT_TRUE(red(copy.GetPixel(32, 32)));
    EXPECT_TRUE(white(copy.GetPixel(2, 2)));
}

TEST_F(RenderTest, TextureLimitDropsTheFinestDetail) {
    // One-texel stripes, shown four screen pixels per texel: sharp at full size, an even
    // grey once the top level is dropped (its half-size level averages each pair).
    auto stripes = std::make_shared<Texture2D>(64, 64);
    // Odd columns are white and even ones black, so each pair of neighbours averages to the same
    // grey.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) stripes->SetPixel(x, y, x % 2 ? Color::white() : Color::black());
    stripes->filterMode = FilterMode::Trilinear;
    stripes->Apply();
    Load([&](Scene& s) {
        BlackCamera(s);
        UIBuilder ui(s);
        Canvas& hud = ui.AddCanvas("HUD");
        // 1024 canvas units are 256 pixels here: 4 pixels per texel.
        ui.AddRawImage(hud, "Picture", UIRect::At(UIAnchor::Center, {0, 0}, {1024, 640}), stripes.get());
    });
    auto contrast = [&] {
        float lo = 1, hi = 0;
        // Forty pixels at four per texel span ten texels, enough to meet both colours several
        // times. One row is enough, as the stripes run vertically.
        for (int x = W / 2 - 20; x < W / 2 + 20; ++x) {
            float l = Luma(At(x, H / 2));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
        return hi - lo;
    };
    ASSERT_TRUE(Draw("texture_full"));
    EXPECT_GT(contrast(), 0.6f);
    // Dropping one level leaves 32 by 32 as the finest, where each texel mixes one black and one
    // white column and the contrast nearly vanishes.
    QualitySettings::SetMasterTextureLimit(1);
    ASSERT_TRUE(Draw("texture_half"));
    EXPECT_LT(contrast(), 0.2f);
    QualitySettings::SetMasterTextureLimit(0);
    QualitySettings::SetAnisotropicFiltering(AnisotropicFiltering::ForceEnable);
    ASSERT_TRUE(Draw("texture_full_again"));
    EXPECT_GT(contrast(), 0.6f) << "settings changes reach textures already on the GPU";
}

TEST_F(RenderTest, SharpFilterOnASoftwareRasterizerPicksFinerMipsInsteadOfAnisotropy) {
    // One-texel stripes shown at 1.6 texels a pixel: the half-size level (an even grey) is the
    // plain pick; the sharp filter without anisotropy picks the full level and keeps stripes.
    auto stripes = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) stripes->SetPixel(x, y, x % 2 ? Color::white() : Color::black());
    stripes->Apply();
    Load([&](Scene& s) {
        BlackCamera(s);
        UIBuilder ui(s);
        Canvas& hud = ui.AddCanvas("HUD");
        // 160 canvas units are 40 pixels here.
        ui.AddRawImage(hud, "Picture", UIRect::At(UIAnchor::Center, {0, 0}, {160, 160}), stripes.get());
    });
    auto contrast = [&] {
        float lo = 1, hi = 0;
        // The picture is 40 pixels wide, and these 30 in its middle keep clear of the black
        // background, which would count as contrast.
        for (int x = W / 2 - 15; x < W / 2 + 15; ++x) {
            float l = Luma(At(x, H / 2));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
        return hi - lo;
    };
    // The plain filter is set explicitly as the starting point: 64 texels over 40 pixels is 1.6 a
    // pixel, nearer to the half-size level than to the full one.
    QualitySettings::SetAnisotropicFiltering(AnisotropicFiltering::Disable);
    ASSERT_TRUE(Draw("filter_normal"));
    EXPECT_LT(contrast(), 0.15f);
    QualitySettings::SetAnisotropicFiltering(AnisotropicFiltering::ForceEnable);
    ASSERT_TRUE(Draw("filter_sharp"));
    std::string error;
    // The skip comes after the plain filter has been checked, so that part runs on a GPU too. The
    // fixture's TearDown still resets the quality settings.
    if (!app::OffscreenRenderer(&error)->softwareRasterizer()) GTEST_SKIP() << "a GPU filters anisotropically";
    EXPECT_GT(contrast(), 0.3f);
    QualitySettings::SetAnisotropicFiltering(AnisotropicFiltering::Disable);
    ASSERT_TRUE(Draw("filter_normal_again"));
    EXPECT_LT(contrast(), 0.15f) << "turning it off again reaches textures already on the GPU";
}

}  // namespace
}  // namespace render_test
