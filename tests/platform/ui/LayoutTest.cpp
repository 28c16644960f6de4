#include <cmath>

#include "UiTestSupport.h"
#include "platform/scene/Scene.h"

using namespace platform;
using ui_test::UiTest;

namespace {

struct ScaleCase {
    int w, h;
    float match;
    float scale;
};

class CanvasScale : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

// The canvas is scaled so the reference 1280x720 layout fits the screen, and a corner-pinned
// element lands at the same relative place in pixels.
TEST_P(CanvasScale, ScalesLayoutToTheScreen) {
    const ScaleCase c = GetParam();
    Screen::SetSize(c.w, c.h);
    RectTransform* badge = nullptr;
    Canvas* canvas = nullptr;
    Load([&](Scene& s) {
        UIBuilder ui(s);
        canvas = &ui.AddCanvas("HUD", 0, c.match);
        badge = ui.AddImage(*canvas, "Badge", UIRect::At(UIAnchor::TopRight, {-10, -20}, {100, 50})).rectTransform();
    });
    Frames(1);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->size().x, c.w / c.scale, 1e-2f);
    EXPECT_NEAR(canvas->size().y, c.h / c.scale, 1e-2f);
    Vector3 centre = canvas->transform().position();
    EXPECT_FLOAT_EQ(centre.x, c.w * 0.5f);
    EXPECT_FLOAT_EQ(centre.y, c.h * 0.5f);

    Rect r = badge->GetScreenRect();
    EXPECT_NEAR(r.xMax(), c.w - 10 * c.scale, 1e-2f);
    EXPECT_NEAR(r.yMax(), c.h - 20 * c.scale, 1e-2f);
    EXPECT_NEAR(r.width, 100 * c.scale, 1e-2f);
    EXPECT_NEAR(r.height, 50 * c.scale, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         ::testing::Values(ScaleCase{1280, 720, 0.0f, 1.0f}, ScaleCase{1280, 720, 1.0f, 1.0f},
                                           ScaleCase{2560, 1440, 0.0f, 2.0f}, ScaleCase{2560, 1440, 1.0f, 2.0f},
                                           ScaleCase{1600, 720, 0.0f, 1.25f}, ScaleCase{1600, 720, 1.0f, 1.0f},
                                           ScaleCase{1600, 720, 0.5f, std::sqrt(1.25f)}));

// Expand keeps the whole reference on screen: the scale follows whichever side is shorter
// than the reference's proportions, and the other side gains room.
TEST_F(UiTest, ExpandCoversTheReferenceOnEveryAspect) {
    const struct {
        int w, h;
        float scale;
    } cases[] = {{1280, 720, 1.0f}, {1920, 1080, 1.5f}, {2520, 1080, 1.5f}, {1024, 768, 0.8f}, {720, 1280, 0.5625f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(Canvas::ExpandScaleFor({float(c.w), float(c.h)}, {1280, 720}), c.scale, 1e-5f);
        Screen::SetSize(c.w, c.h);
        Canvas* canvas = nullptr;
        Load([&](Scene& s) {
            canvas = &UIBuilder(s).AddCanvas("HUD");
            canvas->expand = true;
        });
        Frames(1);
        EXPECT_GE(canvas->size().x, 1280 - 1e-2f);
        EXPECT_GE(canvas->size().y, 720 - 1e-2f);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
    }
    Screen::SetSize(1280, 720);
}

TEST_F(UiTest, ScreenResizeRelaysOutExistingElements) {
    RectTransform* bar = nullptr;
    Load([&](Scene& s) {
        UIBuilder ui(s);
        Canvas& c = ui.AddCanvas("HUD");
        // Full-width strip along the bottom, 40 units high.
        bar = &ui.AddRect(c, "Bar", UIRect::Stretch({0, 0}, {1, 0}, {0, 0}, {0, 40}));
    });
    EXPECT_EQ(bar->GetScreenRect(), Rect(0, 0, 1280, 40));
    Screen::SetSize(2560, 1440);
    EXPECT_EQ(bar->GetScreenRect(), Rect(0, 0, 2560, 80));
}

TEST_F(UiTest, AnchorsPivotAndOffsetsComposeThroughParents) {
    RectTransform *panel = nullptr, *inner = nullptr;
    Load([&](Scene& s) {
        UIBuilder ui(s);
        Canvas& c = ui.AddCanvas("HUD");
        // 400x300 panel whose bottom-left corner is at (100, 50).
        panel = &ui.AddRect(c, "Panel", UIRect::At(UIAnchor::BottomLeft, {100, 50}, {400, 300}));
        // Stretched over the panel's right half, inset 10 everywhere.
        inner = &ui.AddRect(*panel, "Inner", UIRect::Stretch({0.5f, 0}, {1, 1}, {10, 10}, {-10, -10}));
    });
    EXPECT_EQ(panel->GetScreenRect(), Rect(100, 50, 400, 300));
    EXPECT_EQ(inner->rect().size(), Vector2(180, 280));
    EXPECT_EQ(inner->GetScreenRect(), Rect(310, 60, 180, 280));
    EXPECT_EQ(inner->offsetMin(), Vector2(10, 10));
    EXPECT_EQ(inner->offsetMax(), Vector2(-10, -10));

    inner->SetOffsetMax({0, 0});
    EXPECT_EQ(inner->GetScreenRect(), Rect(310, 60, 190, 290));
    EXPECT_EQ(inner->offsetMin(), Vector2(10, 10));
    inner->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(inner->rect().width, 100);
    // The panel's own world position is its pivot in screen pixels.
    EXPECT_EQ(panel->transform().position(), Vector3(100, 50, 0));
}

TEST_F(UiTest, HitTestFollowsRotationAndScale) {
    RectTransform* bar = nullptr;
    Load([&](Scene& s) {
        UIBuilder ui(s);
        Canvas& c = ui.AddCanvas("HUD");
        bar = ui.AddImage(c, "Bar", UIRect::At(UIAnchor::Center, {0, 0}, {200, 20})).rectTransform();
    });
    struct Case {
        float zDeg;
        Vector3 scale;
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {0, {1, 1, 1}, {720, 360}, true},    {0, {1, 1, 1}, {640, 440}, false},
        {90, {1, 1, 1}, {720, 360}, false},  {90, {1, 1, 1}, {640, 440}, true},
        {45, {1, 1, 1}, {700, 420}, true},   {45, {1, 1, 1}, {740, 360}, false},
        {0, {2, 1, 1}, {820, 360}, true},    {0, {2, 1, 1}, {860, 360}, false},
        {180, {1, 1, 1}, {720, 360}, true},  {0, {0, 1, 1}, {640, 360}, false},
    };
    for (const Case& c : cases) {
        bar->transform().SetLocalEulerAngles({0, 0, c.zDeg});
        bar->transform().SetLocalScale(c.scale);
        EXPECT_EQ(bar->ContainsScreenPoint(c.point), c.inside)
            << "rot " << c.zDeg << " scale " << c.scale.x << " at " << c.point.x << "," << c.point.y;
        EXPECT_EQ(bar->GetComponent<Graphic>()->Raycast(c.point), c.inside);
    }
    // Turned to face away from the viewer: drawn from behind, not hit.
    bar->transform().SetLocalScale({1, 1, 1});
    bar->transform().SetLocalEulerAngles({0, 180, 0});
    EXPECT_TRUE(bar->ContainsScreenPoint({640, 360}));
    EXPECT_FALSE(bar->GetComponent<Graphic>()->Raycast({640, 360}));
}

TEST_F(UiTest, MovingTheTransformIsTakenIntoTheLayout) {
    RectTransform* knob = nullptr;
    Load([&](Scene& s) {
        UIBuilder ui(s);
        Canvas& c = ui.AddCanvas("HUD");
        RectTransform& stick = ui.AddRect(c, "Stick", UIRect::At(UIAnchor::BottomLeft, {50, 50}, {200, 200}));
        knob = &ui.AddRect(stick, "Knob", UIRect::At(UIAnchor::Center, {0, 0}, {60, 60}));
    });
    EXPECT_EQ(knob->ScreenCenter(), Vector2(150, 150));
    // Game code drags the knob in screen pixels through its Transform.
    knob->transform().SetPosition({180, 110, 0});
    EXPECT_EQ(knob->anchoredPosition(), Vector2(30, -40));
    // Layout afterwards keeps it there, and the canvas scale applies to the offset.
    Screen::SetSize(2560, 1440);
    EXPECT_EQ(knob->ScreenCenter(), Vector2(360, 220));
    // Re-parenting keeping the world pose keeps it on screen too.
    knob->transform().SetParent(&knob->transform().root(), true);
    EXPECT_EQ(knob->ScreenCenter(), Vector2(360, 220));
}

}  // namespace
