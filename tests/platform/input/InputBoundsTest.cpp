#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/input/Input.h"
#include "platform/ui/Screen.h"

namespace {

using platform::Input;
using platform::Screen;
using platform::Vector2;

// A finger is always somewhere on the screen: coordinates beyond it (or not numbers at all) from a
// script or a driver are held at its edge, so positions and deltas stay finite.
TEST(InputBounds, TouchPositionsAndDeltasStayOnTheScreen) {
    Input::Reset();
    Screen::SetSize(1280, 720);
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float big = std::numeric_limits<float>::max();
    Input::FeedTouchDown(1, {inf, -inf});
    Input::FeedTouchDown(2, {std::nanf(""), 300});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position.x, 1280.0f);
    EXPECT_EQ(Input::GetTouch(0).position.y, 0.0f);
    EXPECT_EQ(Input::GetTouch(1).position.x, 0.0f);
    EXPECT_EQ(Input::GetTouch(1).position.y, 300.0f);
    Input::EndFrame();

    Input::FeedTouchMove(1, {-big, big});
    Input::FeedTouchMove(2, {640, std::nanf("")});
    Input::BeginFrame();
    const Vector2 d = Input::GetTouch(0).deltaPosition;
    EXPECT_EQ(d.x, -1280.0f);
    EXPECT_EQ(d.y, 720.0f);
    EXPECT_TRUE(std::isfinite(Input::GetTouch(1).deltaPosition.y));
    Input::EndFrame();
    Input::Reset();
    Screen::Reset();
}

}  // namespace
