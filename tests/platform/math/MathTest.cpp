/*
 * Pins down the conventions of the math types: handedness, Euler order, angle ranges, clamping and
 * the bounds of random ranges. Rotations are checked by what they do to vectors or by comparing
 * quaternions, because different Euler triples can describe the same rotation. Euler angles are
 * compared directly only where the pitch makes the triple unique.
 */
#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "support/ExpectNear.h"

using namespace platform;
using testing_support::ExpectNear;

TEST(Quaternion, YawTurnsForwardTowardsRight) {
    // Left-handed, y up: a positive yaw turns +z towards +x; a positive pitch looks down.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    // A positive roll lifts the right-hand side: +x goes to +y.
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts on a vector first, so writing Y * X * Z applies the roll, then the
    // pitch, then the yaw.
    Quaternion manual = Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(50, Vector3::forward());
    EXPECT_TRUE(q == manual);
    // Applying the order as rotations of a vector: roll first, then pitch, then yaw.
    Vector3 v{0.3f, -0.2f, 0.9f};
    Vector3 stepwise = Quaternion::AngleAxis(40, Vector3::up()) *
                       (Quaternion::AngleAxis(30, Vector3::right()) * (Quaternion::AngleAxis(50, Vector3::forward()) * v));
    ExpectNear(q * v, stepwise);
}

TEST(Quaternion, EulerRoundTripsIntoZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Angles come back wrapped: -10 as 350, 450 as 90, and a pitch of 300 stays 300 instead of
    // becoming -60. The pitches stay within 90 degrees of level, where the triple can be
    // recovered.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},       {{-10, -20, -30}, {350, 340, 330}}, {{0, 450, 0}, {0, 90, 0}},
        {{45, 270, 180}, {45, 270, 180}},   {{0, -90, 0}, {0, 270, 0}},         {{89, 10, 0}, {89, 10, 0}},
        {{0, 0, 0}, {0, 0, 0}},             {{300, 0, 0}, {300, 0, 0}},
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            // The range is half open, so a full turn has to come back as 0 and not 360.
            EXPECT_LT(a, 360.0f);
        }
        ExpectNear(e, c.out, 0.01f);
    }
    // Pitch beyond 90 comes back as the equivalent rotation, not the same triple.
    Quaternion q = Quaternion::Euler(100, 0, 0);
    // For instance, (80, 180, 180) is the same rotation as (100, 0, 0), so the quaternions are
    // compared and not the angles.
    EXPECT_TRUE(Quaternion::Euler(q.eulerAngles()) == q);
}

// At a pitch of 90 or -90, yaw and roll turn about the same axis and cannot be told apart. Only
// the rebuilt rotation can match, not the original 30 and 20.
TEST(Quaternion, GimbalLockStillRebuildsTheSameRotation) {
    for (float pitch : {90.0f, -90.0f}) {
        Quaternion q = Quaternion::Euler(pitch, 30, 20);
        EXPECT_TRUE(Quaternion::Euler(q.eulerAngles()) == q) << pitch;
    }
}

TEST(Quaternion, LookRotationSlerpInverse) {
    Vector3 dir = Vector3{1, 1, 1}.normalized();
    Quaternion q = Quaternion::LookRotation(dir);
    ExpectNear(q * Vector3::forward(), dir);
    EXPECT_NEAR((q * Vector3::up()).y > 0 ? 1.f : 0.f, 1.f, 0);  // keeps up on the upper side
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3});
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    ExpectNear(Quaternion::Slerp(a, b, 0.5f).eulerAngles(), {0, 45, 0}, 0.01f);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b);  // clamped
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 0.01f);
    // Straight up or down must not produce NaNs.
    Quaternion up = Quaternion::LookRotation(Vector3::up());
    // Looking along the up axis leaves no sideways direction to derive from it; forward must still
    // land on the requested direction.
    ExpectNear(up * Vector3::forward(), Vector3::up());
}

TEST(Mathf, AngleAndInterpolationHelpers) {
    // The result is the shorter way round with its sign: 350 to 10 is +20, and an exact half turn
    // is reported as +180.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
    // Goes 350 + 0.5 * 20 = 360; the result is not wrapped back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::Repeat(720, 360), 0);
    // (5550 + 2900) / (14000 + 2900) = 8450 / 16900 = 0.5.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(-2900, 14000, 5550), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 7), 0);  // degenerate range
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // A step of 3 from 9 would pass the target, so it stops at 10.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::Sign(0), 1);
    EXPECT_FLOAT_EQ(Mathf::Sign(-0.5f), -1);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
}

TEST(Mathf, SmoothDampApproachesWithoutOvershoot) {
    float v = 0, x = 0;
    float prev = 0;
    for (int i = 0; i < 200; ++i) {
        // The velocity v is updated by each call and must be carried to the next. 200 steps of
        // 1/60 s cover about 3.3 s, some eleven times the smoothing time.
        x = Mathf::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60.0f);
        EXPECT_GE(x, prev - 1e-5f);
        EXPECT_LE(x, 10.0f);
        prev = x;
    }
    EXPECT_NEAR(x, 10, 0.01f);
}

TEST(Matrix4x4, TrsInverseRoundTrip) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p{0.5f, -1, 2};
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    // Vectors ignore the translation, otherwise zero would become (1, 2, 3).
    ExpectNear(m.MultiplyVector(Vector3::zero()), Vector3::zero());
}

TEST(Random, SeededAndInclusiveRanges) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextU32(), b.NextU32());
    Random r(7);
    bool seen[3] = {};
    for (int i = 0; i < 1000; ++i) {
        int v = r.RangeI(5, 8);  // 5, 6 or 7
        ASSERT_GE(v, 5);
        ASSERT_LE(v, 7);
        // The index stays within the array because the asserts above leave the test for any v
        // outside 5 to 7.
        seen[v - 5] = true;
        float f = r.RangeF(-1, 1);
        ASSERT_GE(f, -1);
        ASSERT_LE(f, 1);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    EXPECT_EQ(r.RangeI(3, 3), 3);  // empty range gives min
}
