/*
 * Plays named clips on a LegacyAnimation component and checks when they start, wrap, stop and
 * rewind. Each test loads one object with two clips through a shared helper, then runs frames of
 * 0.02 s and reads the clip states. Play acts at once, while automatic play waits for the first
 * frame.
 */
#include "AnimationFixture.h"
#include "platform/animation/LegacyAnimation.h"
#include "platform/scene/SceneObject.h"

using namespace platform;
using animation_test::AnimationFixture;

class LegacyAnimationTest : public AnimationFixture {
  protected:
    // A pedestrian-like player: "Animation" (1 s, once) is the default clip, "Wave" loops.
    LegacyAnimation& Player(bool playAutomatically = false) {
        Load([playAutomatically](Scene& s) {
            auto* l = s.CreateObject("Walker").AddComponent<LegacyAnimation>();
            l->playAutomatically = playAutomatically;
            l->AddClip("Animation", 1.0f);
            l->AddClip("Wave", 0.5f, WrapMode::Loop);
        });
        return *scene().Find("Walker")->GetComponent<LegacyAnimation>();
    }
};

TEST_F(LegacyAnimationTest, OnceClipStopsAndRewindsAtItsEnd) {
    LegacyAnimation& l = Player();
    EXPECT_FALSE(l.isPlaying());
    EXPECT_TRUE(l.Play("Animation"));
    EXPECT_TRUE(l.IsPlaying("Animation"));
    // Frames 49 and 51 stand on either side of the 1 s end, at 0.98 s and 1.02 s.
    Frames(49);  // 0.98 s
    EXPECT_TRUE(l.isPlaying());
    EXPECT_NEAR(l.GetState("Animation")->normalizedTime(), 0.98f, 1e-4f);
    Frames(2);
    EXPECT_FALSE(l.IsPlaying("Animation"));
    EXPECT_FALSE(l.isPlaying());
    EXPECT_FLOAT_EQ(l.GetState("Animation")->time, 0.0f);
}

TEST_F(LegacyAnimationTest, LoopClipWrapsAndKeepsPlaying) {
    LegacyAnimation& l = Player();
    l.Play("Wave");
    Frames(60);  // 1.2 s: two and a bit cycles of 0.5 s
    EXPECT_TRUE(l.IsPlaying("Wave"));
    // The time itself wraps: 1.2 s less two cycles of 0.5 s leaves 0.2.
    EXPECT_NEAR(l.GetState("Wave")->time, 0.2f, 1e-4f);
}

TEST_F(LegacyAnimationTest, PerClipSpeedScalesPlayback) {
    LegacyAnimation& l = Player();
    l.GetState("Animation")->speed = 2.0f;
    l.Play();    // the default clip
    // 24 frames give 0.96 s of clip time and 26 give 1.04, so the end falls between the checks.
    Frames(24);  // 0.48 s at double speed
    EXPECT_TRUE(l.IsPlaying("Animation"));
    Frames(2);
    EXPECT_FALSE(l.isPlaying());
}

TEST_F(LegacyAnimationTest, PlayingAnotherClipStopsTheFirstAndStopStopsAll) {
    LegacyAnimation& l = Player();
    l.Play("Animation");
    Frames(10);
    l.Play("Animation");  // already playing: carries on
    EXPECT_NEAR(l.GetState("Animation")->time, 0.2f, 1e-4f);
    l.Play("Wave");
    EXPECT_FALSE(l.IsPlaying("Animation"));
    EXPECT_TRUE(l.IsPlaying("Wave"));
    // An unknown clip returns false with a warning and leaves Wave playing; asking IsPlaying about
    // it adds no second warning.
    EXPECT_FALSE(l.Play("Missing"));
    EXPECT_TRUE(l.IsPlaying("Wave"));
    EXPECT_FALSE(l.IsPlaying("Missing"));
    l.Stop();
    EXPECT_FALSE(l.isPlaying());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Missing'"), std::string::npos);
}

TEST_F(LegacyAnimationTest, PlaysAutomaticallyAndPausesWhileDisabled) {
    LegacyAnimation& l = Player(true);
    EXPECT_FALSE(l.isPlaying());
    Frames(1);
    EXPECT_TRUE(l.IsPlaying("Animation"));
    Frames(9);
    l.SetEnabled(false);
    // 1 + 9 enabled frames make 0.2 s; these ten add nothing.
    Frames(10);
    EXPECT_NEAR(l.GetState("Animation")->time, 0.2f, 1e-4f);
}
