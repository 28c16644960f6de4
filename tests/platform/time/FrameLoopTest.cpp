/*
 * Checks how frame time becomes fixed steps and updates, by running a counting behaviour through
 * simulated frames. The fixture loads a scene with one StepCounter, and the tests compare its
 * counts and the deltas it saw.
 */
#include "support/SceneFixture.h"

using namespace platform;

namespace {
struct StepCounter : Behaviour {
    int fixed = 0, frames = 0;
    float fixedDtSeen = 0, updateDtSeen = 0;
    void FixedUpdate() override {
        ++fixed;
        // The same call gives the fixed step here and the scaled frame time in Update.
        fixedDtSeen = Time::deltaTime();
    }
    void Update() override {
        ++frames;
        updateDtSeen = Time::deltaTime();
    }
};
class FrameLoopTest : public testing_support::SceneFixture {
protected:
    StepCounter* counter = nullptr;
    void SetUp() override {
        SceneFixture::SetUp();
        Load([this](Scene& s) { counter = s.CreateObject("C").AddComponent<StepCounter>(); });
    }
};
}  // namespace

TEST_F(FrameLoopTest, FixedStepsFollowScaledTime) {
    Frames(60, 1.0f / 60.0f);  // one second
    // One second at 0.02 s a step is 50 steps; rounding may move one across the end.
    EXPECT_NEAR(counter->fixed, 50, 1);
    EXPECT_FLOAT_EQ(counter->fixedDtSeen, 0.02f);
    EXPECT_NEAR(counter->updateDtSeen, 1.0f / 60.0f, 1e-6f);

    Time::SetTimeScale(0);
    int before = counter->fixed;
    Frames(30);
    EXPECT_EQ(counter->fixed, before);  // physics stops
    EXPECT_EQ(counter->frames, 90);     // frames go on
    EXPECT_FLOAT_EQ(counter->updateDtSeen, 0.0f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);

    Time::SetTimeScale(0.5f);
    before = counter->fixed;
    Frames(60);
    EXPECT_NEAR(counter->fixed - before, 25, 1);
}

TEST_F(FrameLoopTest, LongFramesAreCutToTheMaximumDelta) {
    // 0.3333 s at 0.02 s a step is 16.7, hence the bound of 17.
    Frames(1, 2.0f);
    // A 2 s hitch advances the game by at most a third of a second.
    EXPECT_LE(counter->fixed, 17);
    EXPECT_NEAR(Time::time(), 0.3333f, 1e-3f);
    EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-5f);
}
