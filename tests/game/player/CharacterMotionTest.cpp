#include <algorithm>
#include <cmath>

#include "PlayerFixture.h"
#include "content/templates/PlayerAnimatorController.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/time/Time.h"

using platform::Vector3;

namespace {

struct WalkCase {
    const char* name;
    float stick;     // forward deflection
    float expected;  // m/s the locomotion gives at that "Forward"
};

}  // namespace

// Root motion sets the ground speed: after the "Forward" damping has settled the player covers
// the locomotion speed of the stick's deflection, along the camera's forward (+x here).
TEST_F(PlayerFixture, WalksOnFlatGroundAtTheRootMotionSpeed) {
    const WalkCase cases[] = {{"walk", 0.5f, content::PlayerGroundSpeed(0.5f)},
                              {"run", 1.0f, content::PlayerGroundSpeed(1.0f)}};
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartPlayer();
        Run(0.5f);
        Stick(0, c.stick);
        Run(1.0f);  // the damped "Forward" settles
        const Vector3 from = pos();
        Run(2.0f);
        const Vector3 d = pos() - from;
        EXPECT_NEAR(d.x / 2.0f, c.expected, 0.05f * c.expected);
        EXPECT_NEAR(d.z, 0, 0.05f);
        EXPECT_NEAR(pos().y, 0, 0.05f);
        EXPECT_TRUE(character().onGround);
        EXPECT_EQ(character().MoveMagnitude, 1);
        // Footsteps sound while walking, even straight along a world axis, pitched by the pace.
        EXPECT_FLOAT_EQ(character().PlayerAudio->volume(), 1);
        EXPECT_NEAR(character().PlayerAudio->pitch(), 0.3f + c.stick / 1.4f, 1e-4f);
        Stick(0, 0);
        Run(0.1f);
        EXPECT_FLOAT_EQ(character().PlayerAudio->volume(), 0);
    }
}

// At start the figure's animator hands its avatar to the player's and goes; root motion is
// on, the upper-body layer off, and the feet stand on the ground.
TEST_F(PlayerFixture, StartTakesOverTheFiguresAvatar) {
    StartPlayer({0, 0.5f, 0});
    Run(kDt);
    EXPECT_TRUE(animator().isHuman());
    EXPECT_EQ(player().GetComponentsInChildren<platform::Animator>(true).size(), 1u);
    EXPECT_TRUE(animator().applyRootMotion);
    EXPECT_FLOAT_EQ(animator().GetLayerWeight(1), 0);
    EXPECT_NEAR(pos().y, 0, 1e-3f);
    EXPECT_FLOAT_EQ(character().capsule->center().y, character().capsule->height() / 2);
}

// The stick is camera-relative: the camera looks along +x, so stick right means -z. The body
// turns to the move and walks that way, and stops as soon as the stick is let go.
TEST_F(PlayerFixture, TurnsToTheCameraRelativeMoveAndStops) {
    StartPlayer();
    Run(0.5f);
    Stick(1, 0);
    Run(2.0f);
    const Vector3 a = pos();
    Run(1.0f);
    const Vector3 d = pos() - a;
    EXPECT_LT(d.z, -0.9f * content::PlayerGroundSpeed(1));
    EXPECT_NEAR(d.x, 0, 0.1f);
    EXPECT_NEAR(player().transform().eulerAngles().y, 180, 2);

    // Letting go stops the body at once: no input zeroes the horizontal velocity.
    Stick(0, 0);
    Run(0.3f);
    const Vector3 still = pos();
    Run(0.5f);
    EXPECT_NEAR((pos() - still).magnitude(), 0, 0.02f);
    EXPECT_EQ(character().MoveMagnitude, 0);
}

// Up a 15 degree ramp the body keeps most of its root-motion speed and follows the surface.
TEST_F(PlayerFixture, WalksUpASlope) {
    constexpr float kSlope = 15;  // degrees, rising towards +x
    StartPlayer({0, 0, 0}, [&](platform::Scene& s) {
        Box(s, "Ground", {0, -0.5f, 0}, {400, 1, 400});
        // A 40 m ramp whose foot lies at x = 4.
        const float rad = kSlope * platform::Mathf::Deg2Rad;
        const Vector3 centre{4 + 20 * std::cos(rad) + 0.5f * std::sin(rad), 20 * std::sin(rad) - 0.5f * std::cos(rad), 0};
        Box(s, "Ramp", centre, {40, 1, 10}, {0, 0, kSlope});
    });
    Run(0.5f);
    Stick(0, 1);
    Run(2.0f);  // on the ramp by now
    ASSERT_GT(pos().x, 6);
    const Vector3 a = pos();
    Run(1.0f);
    const Vector3 b = pos();
    const float along = (b - a).magnitude();
    const float speed = content::PlayerGroundSpeed(1);
    EXPECT_GT(along, 0.85f * speed);
    EXPECT_LT(along, 1.1f * speed);
    // Feet on the ramp's surface: height = (x - 4) tan 15.
    EXPECT_NEAR(b.y, (b.x - 4) * std::tan(kSlope * platform::Mathf::Deg2Rad), 0.15f);
    EXPECT_TRUE(character().onGround);
    // A slope narrows the turn dead zone and keeps the ground check running every step.
    EXPECT_TRUE(character().CanRaycast);
    EXPECT_FLOAT_EQ(character().MoveFloat, 0.1f);
}

// Down the same kind of ramp the snap keeps the feet on the surface instead of letting the
// body sail off it.
TEST_F(PlayerFixture, SlopeSnappingKeepsTheFeetOnTheWayDown) {
    constexpr float kSlope = 12;  // degrees, falling towards +x
    const float rad = kSlope * platform::Mathf::Deg2Rad;
    const float top = 40 * std::sin(rad);
    StartPlayer({-2, top, 0}, [&](platform::Scene& s) {
        Box(s, "Ground", {0, -0.5f, 0}, {400, 1, 400});
        Box(s, "Top", {-10, top - 0.5f, 0}, {20, 1, 10});
        const Vector3 centre{20 * std::cos(rad) + 0.5f * std::sin(rad), top - 20 * std::sin(rad) - 0.5f * std::cos(rad), 0};
        Box(s, "Ramp", centre, {40, 1, 10}, {0, 0, -kSlope});
    });
    Run(0.5f);
    Stick(0, 1);
    Run(1.0f);
    float worst = 0;
    for (int i = 0; i < 90; ++i) {
        Run(kDt);
        const Vector3 p = pos();
        if (p.x > 2 && p.x < 36) worst = std::max(worst, p.y - (top - p.x * std::tan(rad)));
    }
    EXPECT_LT(worst, 0.25f);
    EXPECT_GT(pos().x, 8);  // at the running speed, not slowed by hops
}

// The crouch toggle plays the crouched walk, slower than the run.
TEST_F(PlayerFixture, CrouchedWalkIsSlower) {
    StartPlayer();
    Run(0.3f);
    GunIK::CrouchClicked = true;
    Stick(0, 1);
    Run(1.5f);
    EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(0).IsName("Crouching"));
    const Vector3 a = pos();
    Run(1.0f);
    const float speed = (pos() - a).magnitude();
    EXPECT_GT(speed, 1.0f);
    EXPECT_LT(speed, 0.5f * content::PlayerGroundSpeed(1));
    GunIK::CrouchClicked = true;  // stand up again
    Run(1.0f);
    EXPECT_FALSE(ThirdPersonUserControl::crouch);
    EXPECT_FALSE(GunIK::Crouching);  // the weapon took the stand-up request
    EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(0).IsName("Grounded"));
}

// Walking off a ledge: the probe finds nothing below, the body falls and lands below.
TEST_F(PlayerFixture, FallsOffALedgeAndLands) {
    StartPlayer({0, 3, 0}, [](platform::Scene& s) {
        Box(s, "Ground", {0, -0.5f, 0}, {400, 1, 400});
        Box(s, "Platform", {0, 1.5f, 0}, {6, 3, 6});
    });
    Run(0.5f);
    ASSERT_NEAR(pos().y, 3, 0.05f);
    Stick(0, 1);
    bool wasAirborne = false;
    for (int i = 0; i < 90 && !wasAirborne; ++i) {
        Run(kDt);
        wasAirborne = !character().onGround;
    }
    EXPECT_TRUE(wasAirborne);
    Stick(0, 0);
    Run(1.5f);
    EXPECT_NEAR(pos().y, 0, 0.05f);
    EXPECT_TRUE(character().onGround);
    EXPECT_GT(pos().x, 3);
}

// A jump leaves the ground at exactly jumpPower and, under doubled gravity, peaks near
// v^2 / (2 x 2g).
TEST_F(PlayerFixture, JumpHeightFollowsJumpPowerAndDoubledGravity) {
    StartPlayer();
    Run(1.0f);
    ThirdPersonCharacter& c = character();
    c.Move(Vector3{}, false, true);
    EXPECT_FLOAT_EQ(body().velocity().y, c.jumpPower);
    EXPECT_FALSE(c.onGround);

    float peak = 0;
    for (int i = 0; i < 120; ++i) {
        Run(kDt);
        peak = std::max(peak, pos().y);
    }
    const float g = -platform::Physics::gravity().y * c.gravityMultiplier;
    const float ideal = c.jumpPower * c.jumpPower / (2 * g);
    EXPECT_GT(peak, 0.9f * ideal);
    EXPECT_LT(peak, 1.02f * ideal);
    EXPECT_TRUE(c.onGround);
    EXPECT_NEAR(pos().y, 0, 0.05f);
}

// The jump button goes through the hub flag; a second press within the repeat delay of the
// last airborne frame does nothing, and neither does a press while crouched.
TEST_F(PlayerFixture, JumpRepeatDelayAndCrouchBlockTheJump) {
    StartPlayer();
    Run(1.0f);
    auto jumps = [&] {
        GUIControls::Jump = true;
        Run(3 * kDt);
        return body().velocity().y > 5;
    };
    ASSERT_TRUE(jumps());
    // Wait for the landing, then press at once.
    for (int i = 0; i < 200 && !character().onGround; ++i) Run(kDt);
    ASSERT_TRUE(character().onGround);
    const float landed = platform::Time::time();
    EXPECT_LT(landed - character().lastAirTime, character().advancedSettings.jumpRepeatDelayTime);
    EXPECT_FALSE(jumps());
    EXPECT_FALSE(GUIControls::Jump);  // taken by the input, not left pending
    Run(0.3f);
    EXPECT_TRUE(jumps());

    for (int i = 0; i < 200 && !character().onGround; ++i) Run(kDt);
    Run(0.5f);
    GunIK::CrouchClicked = true;
    Run(kDt);
    EXPECT_TRUE(ThirdPersonUserControl::crouch);
    EXPECT_TRUE(GunIK::Crouching);
    EXPECT_TRUE(animator().GetBool("Crouch"));
    EXPECT_FALSE(jumps());
}

// Standing puts the high-friction material on the capsule, walking the zero-friction one; the
// swap happens on the change only.
TEST_F(PlayerFixture, FrictionSwapsOnlyWhenStandingOrWalkingChanges) {
    StartPlayer();
    Run(0.5f);
    ThirdPersonCharacter& c = character();
    platform::Collider& capsule = *c.PlayerCollider;
    EXPECT_EQ(capsule.sharedMaterial(), c.advancedSettings.highFrictionMaterial);
    EXPECT_EQ(c.PhysicsMaterialInt, 1);
    Stick(0, 1);
    Run(0.2f);
    EXPECT_EQ(capsule.sharedMaterial(), c.advancedSettings.zeroFrictionMaterial);
    EXPECT_EQ(c.PhysicsMaterialInt, 0);
    // Once swapped the controller leaves the material alone: a material put on by someone
    // else stays while the state does not change.
    auto other = std::make_shared<platform::PhysicMaterial>("Other");
    capsule.SetSharedMaterial(other);
    Run(0.2f);
    EXPECT_EQ(capsule.sharedMaterial(), other);
    Stick(0, 0);
    Run(0.2f);
    EXPECT_EQ(capsule.sharedMaterial(), c.advancedSettings.highFrictionMaterial);
}

// The ground snap after a teleport drops the player onto what lies below.
TEST_F(PlayerFixture, OnEnterSnapsToTheGroundAndCanShowTheLoadingOverlay) {
    StartPlayer();
    Run(0.2f);
    player().transform().SetPosition({5, 6, 2});
    platform::Physics::SyncTransforms();
    character().OnEnter(true);
    EXPECT_NEAR(pos().y, 0, 1e-3f);
    EXPECT_TRUE(GUIControls::ShowLoading);
    // More than 10 m up: out of reach, nothing moves.
    player().transform().SetPosition({5, 12, 2});
    GUIControls::ShowLoading = false;
    character().OnEnter(false);
    EXPECT_FLOAT_EQ(pos().y, 12);
    EXPECT_FALSE(GUIControls::ShowLoading);
}

// During a car entry the stick cancels the walk to the door only while that is allowed.
TEST_F(PlayerFixture, EntryWalkCancelsWithTheStickOnlyWhenAllowed) {
    StartPlayer({0, 0, 0}, [](platform::Scene& s) {
        Box(s, "Ground", {0, -0.5f, 0}, {400, 1, 400});
        s.CreateObject("Door").transform().SetPosition({0, 0, 6});
    });
    Run(0.3f);
    ThirdPersonUserControl& in = input();
    in.EnterPos = &scene().Find("Door")->transform();
    in.EnterCar = true;
    GUIControls::EnterCar = true;
    GUIControls::CanResetPlayer = false;
    Stick(0.8f, 0);
    Run(1.0f);
    EXPECT_TRUE(in.EnterCar);
    EXPECT_GT(pos().z, 1);  // heading for the door at +z, not where the stick points
    GUIControls::CanResetPlayer = true;
    Run(2 * kDt);
    EXPECT_FALSE(in.EnterCar);
    EXPECT_FALSE(GUIControls::EnterCar);
    EXPECT_FALSE(GUIControls::EnterMotor);
    EXPECT_TRUE(GUIControls::ResetPlayer);
}

// While aiming without crouching the character's move step does not run: the input leaves
// the velocity to root motion.
TEST_F(PlayerFixture, AimingSkipsTheMoveStep) {
    StartPlayer();
    Run(0.5f);
    GunIK::IsAiming = true;
    Stick(0.3f, 0.6f);
    character().moveInput = Vector3(9, 9, 9);  // a move step would overwrite it
    Run(0.5f);
    EXPECT_EQ(character().moveInput, Vector3(9, 9, 9));
    EXPECT_EQ(input().GunMoveInput, Vector3(0.6f, 0.3f, 0));
    EXPECT_EQ(character().MoveV3, Vector3(0.6f, 0.3f, 0));
    GunIK::IsAiming = false;
}

// Dying crouched reloads the scene; the new run starts standing.
TEST_F(PlayerFixture, ReloadStartsStanding) {
    StartPlayer();
    Run(0.3f);
    GunIK::CrouchClicked = true;
    Run(0.5f);
    ASSERT_TRUE(ThirdPersonUserControl::crouch);
    platform::SceneManager::ReloadActiveScene();
    Run(0.5f);
    EXPECT_FALSE(ThirdPersonUserControl::crouch);
    EXPECT_FALSE(animator().GetBool("Crouch"));
}
