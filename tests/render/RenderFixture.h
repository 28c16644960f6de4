#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Screenshot.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Screen.h"
#include "support/SceneFixture.h"

namespace render_test {

// A scene fixture that can draw the active scene offscreen and read pixels back. Set
// BAYSIDE_RENDER_TEST_OUT to a folder to keep every picture as a PNG for a look.
class RenderTest : public testing_support::SceneFixture {
protected:
    int W = 320, H = 180;

    // Pictures of another size (set before building UI, which lays out for the screen).
    void Resize(int w, int h) {
        W = w;
        H = h;
        platform::Screen::SetSize(W, H);
    }

    void SetUp() override {
        SceneFixture::SetUp();
        platform::QualitySettings::Reset();
        platform::RenderSettings::Reset();
        platform::Screen::SetSize(W, H);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        platform::QualitySettings::Reset();
        platform::RenderSettings::Reset();
        platform::Screen::Reset();
    }

    // Draws the active scene; false (with the test skipped) when this machine has no GL.
    bool Draw(const std::string& name) {
        std::string error;
        if (!app::OffscreenRenderer(&error)) {
            ADD_FAILURE() << "no offscreen renderer: " << error;
            return false;
        }
        if (!app::RenderSceneToPixels(scene(), W, H, pixels, &error)) {
            ADD_FAILURE() << error;
            return false;
        }
        if (const char* dir = std::getenv("BAYSIDE_RENDER_TEST_OUT"))
            app::WritePng(std::string(dir) + "/" + name + ".png", W, H, pixels, nullptr);
        return true;
    }

    // Pixel at screen coordinates (origin bottom-left, as the engine counts them).
    platform::Color At(int x, int y) const {
        x = std::clamp(x, 0, W - 1);
        y = std::clamp(y, 0, H - 1);
        const uint8_t* p = &pixels[(static_cast<size_t>(H - 1 - y) * W + x) * 4];
        return platform::Color::FromBytes(p[0], p[1], p[2], p[3]);
    }
    platform::Color AtWorld(const platform::Camera& cam, const platform::Vector3& world) const {
        platform::Vector3 s = cam.WorldToScreenPoint(world);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    static float Luma(const platform::Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

    // How many pixels in [x0, x1) x [y0, y1) pass `pred`.
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pred(At(x, y))) ++n;
        return n;
    }

    std::vector<uint8_t> pixels;
};

}  // namespace render_test
