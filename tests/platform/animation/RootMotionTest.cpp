/*
 * Checks how the motion built into animation states moves an object. States produce a movement and
 * a turn for each frame, scaled by blend parameters, animator speed and the clock; the animator
 * then applies them to its transform, offers them to a hook, or merely reports them as deltas.
 * Tests pick a state, set its parameters, run frames of 0.02 s and compare the resulting pose with
 * plain kinematics.
 */
#include <cmath>
#include <memory>

#include "AnimationFixture.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Transform.h"

using namespace platform;
using animation_test::AnimationFixture;

namespace {

// "Move" is a locomotion blend: "Forward" 0..1 gives 0..1.5 m/s, "Turn" -1..1 gives -90..90 deg/s.
// "Vault" covers 1 m forward once over 0.5 s.
std::shared_ptr<AnimatorController> Locomotion() {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Forward").AddFloat("Turn").AddBool("Walk");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Idle", 1.0f, true);
    // Each table maps a parameter to a rate with straight lines between its keys, so Forward 0.5
    // gives 0.75 m/s and Turn -0.5 gives -45 deg/s.
    base.AddState("Move", 1.0f, true).motion = RootMotion::Locomotion(
        "Forward", {{0.0f, 0.0f}, {1.0f, 1.5f}}, "Turn", {{-1.0f, -90.0f}, {1.0f, 90.0f}});
    base.AddState("Vault", 0.5f).motion = RootMotion::Fixed({0.0f, 0.0f, 1.0f});
    base.AddTransition("Idle", "Move").If("Walk").FixedDuration(0.5f);
    return c;
}

// Turns on root motion and enters the state at once, skipping transitions. It returns the same
// animator so that it can wrap the load call.
Animator& Mover(Animator& a, const char* state) {
    a.applyRootMotion = true;
    a.Play(state);
    return a;
}

}  // namespace

class RootMotionTest : public AnimationFixture {};

TEST_F(RootMotionTest, LocomotionMovesAtTheSpeedTheParametersAsk) {
    struct Case {
        const char* label;
        float forward, animatorSpeed, timeScale, metres;
    };
    const Case cases[] = {
        {"full forward", 1.0f, 1.0f, 1.0f, 3.0f},  // 1.5 m/s for 2 s
        {"half forward", 0.5f, 1.0f, 1.0f, 1.5f},
        {"double playback", 1.0f, 2.0f, 1.0f, 6.0f},
        {"paused clock", 1.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        Animator& a = Mover(LoadAnimator(Locomotion()), "Move");
        a.SetFloat("Forward", k.forward);
        a.speed = k.animatorSpeed;
        Time::SetTimeScale(k.timeScale);
        Frames(100);  // 2 s
        Vector3 p = a.transform().position();
        EXPECT_NEAR(p.z, k.metres, 1e-3f);
        EXPECT_NEAR(p.x, 0.0f, 1e-5f);
        EXPECT_NEAR(p.y, 0.0f, 1e-5f);
        // Velocity is compared only when the clock runs; in the paused row the scaled frame time
        // is zero.
        if (k.timeScale > 0) {
            EXPECT_NEAR(a.velocity().z, 1.5f * k.forward * k.animatorSpeed, 1e-3f);
        }
        // The time scale is set through a static call and not on the animator, so it is put back
        // before the next row loads.
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(RootMotionTest, TurnRateTurnsTheBodyAndCurvesItsPath) {
    Animator& a = Mover(LoadAnimator(Locomotion()), "Move");
    // Away from the origin, a turn about the world's centre instead of the body's own would show
    // as a large shift in position.
    a.transform().SetPosition({10.0f, 0.0f, 0.0f});
    a.SetFloat("Turn", 1.0f);  // 90 deg/s to the right
    Frames(50);
    EXPECT_NEAR(a.transform().eulerAngles().y, 90.0f, 0.05f);
    EXPECT_NEAR(Vector3::Distance(a.transform().position(), {10.0f, 0.0f, 0.0f}), 0.0f, 1e-4f);

    // Forward and turn together: a quarter circle of radius v / w.
    a.transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    a.SetFloat("Forward", 1.0f);
    Frames(50);
    // 1.5 m/s over about 1.571 rad/s gives r of about 0.955 m. Starting at the origin facing +z
    // and turning right, the circle's centre lies at x = r, so a quarter turn ends at x = r, z =
    // r.
    const float r = 1.5f / (90.0f * Mathf::Deg2Rad);
    Vector3 p = a.transform().position();
    EXPECT_NEAR(p.x, r, 0.01f);
    EXPECT_NEAR(p.z, r, 0.01f);
    EXPECT_NEAR(a.transform().eulerAngles().y, 90.0f, 0.05f);

    // Negative turn goes left.
    a.transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    a.SetFloat("Turn", -0.5f);
    a.SetFloat("Forward", 0.0f);
    Frames(50);
    // -45 deg/s for 1 s is -45 degrees, which eulerAngles reports in the 0 to 360 range as 315.
    EXPECT_NEAR(a.transform().eulerAngles().y, 315.0f, 0.05f);
}

TEST_F(RootMotionTest, MotionIsInTheBodyFrame) {
    Animator& a = Mover(LoadAnimator(Locomotion()), "Move");
    a.transform().SetRotation(Quaternion::Euler(0.0f, -90.0f, 0.0f));  // facing -x
    a.SetFloat("Forward", 1.0f);
    Frames(50);
    Vector3 p = a.transform().position();
    // The state moves along the body's own +z, which this rotation points at world -x.
    EXPECT_NEAR(p.x, -1.5f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

TEST_F(RootMotionTest, ClipThatDoesNotLoopStopsMovingAtItsEnd) {
    Animator& a = Mover(LoadAnimator(Locomotion()), "Vault");
    Frames(10);  // 0.2 s of 0.5
    EXPECT_NEAR(a.transform().position().z, 0.4f, 1e-4f);
    // 50 frames in all make 1 s, twice the clip's length. The distance stays at the clip's 1 m and
    // the frame delta falls to zero.
    Frames(40);
    EXPECT_NEAR(a.transform().position().z, 1.0f, 1e-4f);
    EXPECT_EQ(a.deltaPosition(), Vector3::zero());
}

TEST_F(RootMotionTest, TransitionBlendsTheMotionOfBothStates) {
    Animator& a = LoadAnimator(Locomotion());
    a.applyRootMotion = true;
    a.SetFloat("Forward", 1.0f);
    a.SetBool("Walk", true);
    Frames(1);  // starts the 0.5 s blend from Idle (no motion) to Move (1.5 m/s)
    ASSERT_TRUE(a.IsInTransition(0));
    // 25 frames of 0.02 s make up the whole 0.5 s blend. Half of 1.5 m/s for 0.5 s is 0.375 m; the
    // tolerance allows for the weight rising in frame-sized steps.
    Frames(25);
    EXPECT_FALSE(a.IsInTransition(0));
    // The weight ramps 0 -> 1, so the blend covers about half of full speed x 0.5 s.
    EXPECT_NEAR(a.transform().position().z, 0.375f, 0.02f);
    // Measured from here so that the next second shows Move at full weight alone.
    float atEnd = a.transform().position().z;
    Frames(50);
    EXPECT_NEAR(a.transform().position().z - atEnd, 1.5f, 1e-3f);
}

TEST_F(RootMotionTest, WithoutApplyRootMotionOnlyTheDeltasMove) {
    Animator& a = LoadAnimator(Locomotion());
    a.Play("Move");
    a.SetFloat("Forward", 1.0f);
    a.SetFloat("Turn", 1.0f);
    a.transform().SetPosition({2.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(a.transform().position(), Vector3(2.0f, 0.0f, 0.0f));
    // One frame should give 0.03 m and, below, 1.8 degrees.
    EXPECT_NEAR(a.deltaPosition().magnitude(), 1.5f * kDt, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(a.deltaRotation(), Quaternion::identity()), 90.0f * kDt, 1e-3f);
    // The root pose is where the body would be had the deltas been applied: the untouched
    // transform plus this frame's motion.
    EXPECT_EQ(a.rootPosition(), Vector3(2.0f, 0.0f, 0.0f) + a.deltaPosition());
    EXPECT_EQ(a.rootRotation(), a.transform().rotation() * a.deltaRotation());
}

TEST_F(RootMotionTest, ApplierHookTakesTheMotionWhenItAcceptsTheObject) {
    int calls = 0;
    Vector3 taken;
    bool accept = true;
    // Returning true means that the hook has taken the motion and the transform stays put;
    // returning false hands it back to the transform.
    AnimationSystem::SetRootMotionApplier([&](Animator& a, float dt) {
        ++calls;
        EXPECT_FLOAT_EQ(dt, kDt);
        if (accept) taken += a.deltaPosition();
        return accept;
    });
    Animator& a = Mover(LoadAnimator(Locomotion()), "Move");
    a.SetFloat("Forward", 1.0f);
    Frames(10);
    EXPECT_EQ(calls, 10);
    EXPECT_NEAR(taken.z, 0.3f, 1e-4f);
    EXPECT_EQ(a.transform().position(), Vector3::zero());

    accept = false;  // e.g. no rigid body: the transform moves instead
    Frames(10);
    EXPECT_NEAR(a.transform().position().z, 0.3f, 1e-4f);

    a.SetFloat("Forward", 0.0f);  // nothing to apply: the hook is not bothered
    Frames(5);
    // Ten accepted and ten declined frames make 20; the five without motion add no calls.
    EXPECT_EQ(calls, 20);
}

TEST_F(RootMotionTest, UnscaledAnimatorRunsWhileTheClockIsPaused) {
    Animator& a = Mover(LoadAnimator(Locomotion()), "Move");
    a.updateMode = AnimatorUpdateMode::UnscaledTime;
    a.SetFloat("Forward", 1.0f);
    Time::SetTimeScale(0.0f);
    Frames(50);
    // 50 unscaled frames are 1 s of the 1 s clip, although the scaled clock stands still.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-4f);
    EXPECT_NEAR(a.transform().position().z, 1.5f, 1e-3f);
}
