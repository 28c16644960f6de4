#include "app/FrameTimes.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTimesTest, AStallShowsInFullAsTheWorstFrameForSeveralSeconds) {
    app::FrameTimes f;
    double now = 0;
    auto frames = [&](int n, double seconds) {
        for (int i = 0; i < n; ++i) f.Add(now += seconds, seconds);
    };
    EXPECT_EQ(f.Average(), 0);
    frames(120, 0.0125);
    EXPECT_NEAR(f.Average(), 0.0125, 1e-9);
    EXPECT_NEAR(f.Worst(), 0.0125, 1e-9);
    // One frame of 2.4 s: not capped, and it stays the worst while the next seconds run smoothly.
    frames(1, 2.4);
    EXPECT_NEAR(f.Worst(), 2.4, 1e-9);
    frames(80 * 4, 0.0125);  // 4 s
    EXPECT_NEAR(f.Worst(), 2.4, 1e-9);
    EXPECT_NEAR(f.Average(), 0.0125, 1e-9) << "the average covers the last second only";
    frames(80 * 2, 0.0125);
    EXPECT_NEAR(f.Worst(), 0.0125, 1e-9) << "gone after five seconds";
    // Every frame is longer than the averaging span: the newest still counts.
    frames(3, 3.0);
    EXPECT_NEAR(f.Average(), 3.0, 1e-9);
    EXPECT_NEAR(f.Worst(), 3.0, 1e-9);
}

}  // namespace
