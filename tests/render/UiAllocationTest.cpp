// The HUD's draw, its text layout and the touch pass allocate nothing frame after frame once
// warmed up: on a phone every allocation in the frame is time the touch controls wait for.
// Counted with a replaced operator new, on the test's own thread only (the software GL
// driver's threads and the C allocations inside the driver are not ours).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "RenderFixture.h"
#include "content/Content.h"
#include "core/GUIControls.h"
#include "core/Statics.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "render/GlTextureCache.h"
#include "render/RenderStats.h"
#include "render/UiRenderer.h"

#include "support/CountingNew.h"

namespace {
using counting_new::allocations;
using counting_new::counting;
}  // namespace

namespace render_test {
namespace {

using namespace platform;

// The game after Play: the on-foot HUD over the city (coins, level, health, buttons, minimap).
class UiAllocationTest : public RenderTest {
  protected:
    void SetUp() override {
        Resize(1280, 720);
        RenderTest::SetUp();
        Log::SetPrintEnabled(false);
        PreferenceStore::Instance().OpenInMemory();
        Statics::ResetAll();
        content::RegisterContent();
        ASSERT_TRUE(SceneManager::LoadScene(content::StartSceneName()));
        Frames(3);
        Button* play = scene().Find("Play") ? scene().Find("Play")->GetComponent<Button>() : nullptr;
        ASSERT_NE(play, nullptr);
        play->onClick.Invoke();
        Seconds(1);
        std::string error;
        ASSERT_TRUE(app::OffscreenRenderer(&error)) << error;  // a current context for the UI renderer
        ASSERT_TRUE(ui.Initialize(&error)) << error;
    }
    void TearDown() override {
        RenderTest::TearDown();
        Statics::ResetAll();
        PreferenceStore::Instance().OpenInMemory();
        Log::SetPrintEnabled(true);
    }
    // Allocations on this thread while the canvases draw once.
    long DrawCounted() {
        ++frame;
        allocations = 0;
        counting = true;
        ui.DrawCanvases(scene(), W, H, textures, frame, stats);
        counting = false;
        return allocations;
    }
    UiRenderer ui;
    GlTextureCache textures;
    RenderStats stats;
    int frame = 0;
};

TEST_F(UiAllocationTest, SteadyHudFrameAllocatesNothing) {
    for (int i = 0; i < 3; ++i) DrawCounted();  // glyphs baked, layouts and buffers grown
    stats = RenderStats();
    EXPECT_EQ(DrawCounted(), 0);
    EXPECT_GT(stats.uiQuads, 20) << "the HUD was drawn";
}

TEST_F(UiAllocationTest, TextChangingEveryFrameIsLaidOutWithoutAllocating) {
    // The speedometer and the coins change while driving; their layouts are redone in place.
    Text* coins = GUIControls::Find()->CoinsText.get();
    ASSERT_NE(coins, nullptr);
    const char* values[] = {"$10000 earned on the road", "$10250 earned on the road",
                            "$9875 earned in the city"};
    for (int i = 0; i < 3; ++i) {
        coins->text = values[i];
        DrawCounted();
    }
    for (int i = 0; i < 6; ++i) {
        coins->text = values[i % 3];
        EXPECT_EQ(DrawCounted(), 0) << coins->text;
    }
}

// A finger held on the movement stick, sliding a little each frame: the touch goes through
// the UI's hit test and its hover and press bookkeeping every frame.
TEST_F(UiAllocationTest, FingerHeldOnTheStickAllocatesNothingInTheTouchPass) {
    SceneObject* area = scene().Find("StickArea");
    ASSERT_NE(area, nullptr);
    const auto corners = area->GetComponent<RectTransform>()->GetWorldCorners();
    const Vector2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    Input::FeedTouchDown(0, centre);
    Frames(1);
    auto& events = scene().System<EventSystem>();
    long counted = 0;
    for (int i = 0; i < 12; ++i) {
        Input::FeedTouchMove(0, centre + Vector2(static_cast<float>(i % 4) * 6.0f, 20.0f));
        Frames(1);
        // The same touches once more, counted: the hit test and the pointer on the stick.
        allocations = 0;
        counting = true;
        events.InputStep();
        counting = false;
        if (i >= 4) counted += allocations;
    }
    ASSERT_NE(events.pointer(0), nullptr) << "the finger is still down";
    ASSERT_TRUE(events.pointer(0)->pointerPress) << "the finger pressed the stick";
    EXPECT_EQ(events.pointer(0)->pointerPress->name(), "StickArea");
    EXPECT_EQ(counted, 0);
    Input::FeedTouchUp(0);
    Frames(1);
}

}  // namespace
}  // namespace render_test
