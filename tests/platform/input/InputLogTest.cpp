#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputLog.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"

namespace {

using platform::Input;
using platform::InputLog;

// What the script writes must feed the same calls again: a release whose press fell out of
// the span is left out, and the frames between events are counted exactly.
TEST(InputLog, ScriptFeedsTheSameCallsWithTheirFrameGaps) {
    platform::Time::Reset();
    Input::Reset();
    platform::Screen::SetSize(1280, 720);
    platform::FrameLoop loop;
    Input::FeedKey("w", true);
    for (int i = 0; i < 130; ++i) loop.Tick(0.5f);  // 65 s: the press is out of a 60 s span
    Input::FeedKey("w", false);
    Input::FeedTouchDown(3, {1.5f, 2});
    loop.Tick(0.5f);
    loop.Tick(0.5f);
    Input::FeedTouchUp(3);
    loop.Tick(0.5f);
    EXPECT_EQ(InputLog::Script(60), "touch down 3 1.5 2.0\nframes 2\ntouch up 3\nframes 1\n");
    EXPECT_EQ(InputLog::Script(0.1f), "");
    Input::Reset();
    EXPECT_EQ(InputLog::Script(1000), "");
    platform::Time::Reset();
}

}  // namespace
