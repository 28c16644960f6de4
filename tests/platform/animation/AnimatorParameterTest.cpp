#include <cmath>
#include <memory>

#include "AnimationFixture.h"
#include "platform/animation/PiecewiseLinear.h"

using namespace platform;
using animation_test::AnimationFixture;

namespace {

std::shared_ptr<AnimatorController> Params() {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Forward").AddInt("Count", 4).AddBool("OnGround", true).AddTrigger("Jump");
    c->AddLayer("Base Layer").AddState("Idle", 1.0f, true);
    return c;
}

// Critically damped spring from 0 towards 1 with the damping time as its time constant scale.
float Spring(float t, float dampTime) {
    float w = 2.0f / dampTime;
    return 1.0f - (1.0f + w * t) * std::exp(-w * t);
}

}  // namespace

class AnimatorParameterTest : public AnimationFixture {};

TEST_F(AnimatorParameterTest, DefaultsAndPlainSets) {
    Animator& a = LoadAnimator(Params());
    EXPECT_EQ(a.parameterCount(), 4);
    EXPECT_EQ(a.GetInteger("Count"), 4);
    EXPECT_TRUE(a.GetBool("OnGround"));
    EXPECT_FALSE(a.GetBool("Jump"));
    a.SetFloat("Forward", -0.75f);
    a.SetInteger("Count", -2);
    a.SetBool("OnGround", false);
    EXPECT_FLOAT_EQ(a.GetFloat("Forward"), -0.75f);
    EXPECT_EQ(a.GetInteger("Count"), -2);
    EXPECT_FALSE(a.GetBool("OnGround"));
}

TEST_F(AnimatorParameterTest, DampedFloatFollowsACriticallyDampedSpring) {
    Animator& a = LoadAnimator(Params());
    const float damp = 0.1f;  // seconds, as the player controller damps "Forward"
    float previous = 0.0f;
    for (int frame = 1; frame <= 50; ++frame) {
        a.SetFloat("Forward", 1.0f, damp, kDt);
        float v = a.GetFloat("Forward");
        EXPECT_GE(v, previous) << "frame " << frame;  // approaches without turning back
        EXPECT_LE(v, 1.0f) << "frame " << frame;      // and never overshoots
        previous = v;
        if (frame == 5 || frame == 10 || frame == 25) {
            EXPECT_NEAR(v, Spring(frame * kDt, damp), 0.02f) << "frame " << frame;
        }
    }
    EXPECT_NEAR(previous, 1.0f, 1e-3f);

    // Back down from a moving start: still no overshoot past the new target.
    a.SetFloat("Forward", 1.0f, damp, kDt);
    for (int frame = 0; frame < 50; ++frame) {
        a.SetFloat("Forward", -1.0f, damp, kDt);
        EXPECT_GE(a.GetFloat("Forward"), -1.0f);
    }
    EXPECT_NEAR(a.GetFloat("Forward"), -1.0f, 1e-3f);

    // No damping time: set at once.
    a.SetFloat("Forward", 0.4f, 0.0f, kDt);
    EXPECT_FLOAT_EQ(a.GetFloat("Forward"), 0.4f);
    // A zero frame time leaves the value where it is.
    a.SetFloat("Forward", 1.0f, damp, 0.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("Forward"), 0.4f);
}

TEST(PiecewiseLinear, InterpolatesBetweenKeysAndHoldsBeyondThem) {
    PiecewiseLinear f{{1.0f, 1.5f}, {0.0f, 0.0f}, {2.0f, 5.5f}};  // keys out of order on purpose
    struct Case {
        float x, y;
    };
    for (Case c : {Case{-3.0f, 0.0f}, Case{0.0f, 0.0f}, Case{0.5f, 0.75f}, Case{1.0f, 1.5f}, Case{1.5f, 3.5f},
                   Case{9.0f, 5.5f}})
        EXPECT_FLOAT_EQ(f.Evaluate(c.x), c.y) << "x = " << c.x;
    EXPECT_FLOAT_EQ(PiecewiseLinear{}.Evaluate(3.0f), 0.0f);
}
