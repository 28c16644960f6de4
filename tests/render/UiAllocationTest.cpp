// The HUD's draw and its text layout allocate nothing frame after frame once warmed up: on a
// phone every allocation in the frame is time the touch controls wait for. Counted with a
// replaced operator new, on the test's own thread only (the software GL driver's threads
// and the C allocations inside the driver are not ours).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "RenderFixture.h"
#include "content/Content.h"
#include "core/GUIControls.h"
#include "core/Statics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "render/GlTextureCache.h"
#include "render/RenderStats.h"
#include "render/UiRenderer.h"

namespace {
thread_local bool counting = false;
thread_local long allocations = 0;

void* Allocate(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
    if (counting) ++allocations;
    const auto align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return operator new(n, std::nothrow); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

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

}  // namespace
}  // namespace render_test
