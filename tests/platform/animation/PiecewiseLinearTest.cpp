#include <gtest/gtest.h>

#include <limits>

#include "platform/animation/PiecewiseLinear.h"

namespace {

using platform::PiecewiseLinear;

// Every lookup stays on the table, whatever reaches it (a NaN speed from a broken input, an
// infinite blend parameter).
TEST(PiecewiseLinear, EveryLookupStaysOnItsTable) {
    const PiecewiseLinear speed{{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 6.0f}};
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float big = std::numeric_limits<float>::max();
    const struct {
        float x, y;
    } cases[] = {{0.25f, 1.0f}, {0.75f, 4.0f}, {-1.0f, 0.0f}, {2.0f, 6.0f},  {inf, 6.0f},
                 {-inf, 0.0f},  {big, 6.0f},   {-big, 0.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) EXPECT_EQ(speed.Evaluate(c.x), c.y) << "x = " << c.x;
    EXPECT_EQ(PiecewiseLinear{}.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

}  // namespace
