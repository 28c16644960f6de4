#include <cmath>

#include "PlayerFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBuilder.h"
#include "player/MoveObject.h"

using platform::Input;
using platform::Vector2;
using platform::Vector3;

namespace {

// The stick area (bottom left) with its knob, and the look area (the right half).
void BuildTouchUi(platform::Scene& s, bool touchable = true) {
    platform::UIBuilder ui(s);
    platform::Canvas& canvas = ui.AddCanvas("Canvas");
    canvas.SetEnabled(touchable);
    platform::Image& look = ui.AddImage(canvas, "LookArea", platform::UIRect::Stretch({0.5f, 0}, {1, 1}));
    look.gameObject().AddComponent<CameraControls>();
    platform::Image& stick = ui.AddImage(canvas, "StickArea",
                                         platform::UIRect::At(platform::UIAnchor::BottomLeft, {50, 50}, {400, 400}));
    stick.gameObject().AddComponent<ControlScript>();
    platform::Image& knob = ui.AddImage(stick, "Controller", platform::UIRect::At(platform::UIAnchor::Center, {}, {80, 80}));
    knob.raycastTarget = false;
    knob.SetEnabled(false);
}

}  // namespace

class TouchFixture : public PlayerFixture {
protected:
    // `touchable` false: the canvas starts switched off, as the game's is behind the start screen.
    void StartTouch(bool touchable = true) {
        StartPlayer({0, 0, 0}, [touchable](platform::Scene& s) {
            Box(s, "Ground", {0, -0.5f, 0}, {400, 1, 400});
            BuildTouchUi(s, touchable);
        });
        Run(kDt);
    }
    ControlScript& stick() { return *scene().Find("StickArea")->GetComponent<ControlScript>(); }
    CameraControls& look() { return *scene().Find("LookArea")->GetComponent<CameraControls>(); }
    Vector2 knob() {
        Vector3 p = scene().Find("Controller")->transform().position();
        return {p.x, p.y};
    }
    bool knobShown() { return scene().Find("Controller")->GetComponent<platform::Image>()->enabled(); }
    void Frame() { Run(kDt); }
    static void ExpectNear(Vector2 a, Vector2 b, float tol = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
    }
};

// The stick centres where the finger lands; the knob follows up to 50 px and the vector is
// the knob's offset over 50.
TEST_F(TouchFixture, StickCentresOnTheFingerAndClampsAtItsRange) {
    StartTouch();
    const Vector2 land{200, 220};
    Input::FeedTouchDown(1, land);
    Frame();
    EXPECT_TRUE(ControlScript::SetBool);
    EXPECT_TRUE(knobShown());
    ExpectNear(knob(), land);

    struct Case {
        Vector2 finger;  // offset from the landing point, pixels
        Vector2 knob;    // expected knob offset
    };
    const Case cases[] = {{{100, 0}, {50, 0}}, {{0, -100}, {0, -50}}, {{60, 80}, {30, 40}}, {{20, 10}, {20, 10}}};
    for (const Case& c : cases) {
        Input::FeedTouchMove(1, land + c.finger);
        Frame();
        ExpectNear(knob(), land + c.knob);
        EXPECT_NEAR(ControlScript::Input.x, c.knob.x / 50, 1e-5f);
        EXPECT_NEAR(ControlScript::Input.y, c.knob.y / 50, 1e-5f);
        EXPECT_EQ(ControlScript::Input.z, 0);
    }
    Input::FeedTouchMove(1, land + Vector2(100, 0));
    Frame();
    EXPECT_NEAR(ControlScript::Input.magnitude(), 1, 1e-5f);

    // Not aiming: letting go zeroes the stick at once and hides the knob.
    Input::FeedTouchUp(1);
    Frame();
    EXPECT_FALSE(ControlScript::SetBool);
    EXPECT_EQ(ControlScript::Input, Vector3());
    EXPECT_FALSE(knobShown());
}

// A second finger on the held stick keeps the centre, but the stick follows it from then on.
TEST_F(TouchFixture, SecondFingerKeepsTheCentreButTakesTheStick) {
    StartTouch();
    const Vector2 land{200, 220};
    Input::FeedTouchDown(1, land);
    Frame();
    Input::FeedTouchDown(2, land + Vector2(100, 100));
    Frame();
    EXPECT_EQ(stick().StartPos, Vector3(land.x, land.y, stick().StartPos.z));
    EXPECT_EQ(stick().data, 2);
    Input::FeedTouchMove(2, land + Vector2(20, 0));
    Input::FeedTouchMove(1, land + Vector2(-100, 0));  // the first finger no longer steers
    Frame();
    EXPECT_NEAR(ControlScript::Input.x, 0.4f, 1e-5f);
    EXPECT_NEAR(ControlScript::Input.y, 0, 1e-5f);
}

// Released while aiming, the vector keeps 60 % per frame and snaps to zero below 0.1; the
// steering copy follows it.
TEST_F(TouchFixture, StickFadesOutWhenReleasedWhileAiming) {
    StartTouch();
    GunIK::IsAiming = true;
    const Vector2 land{200, 220};
    Input::FeedTouchDown(1, land);
    Frame();
    Input::FeedTouchMove(1, land + Vector2(0, 80));
    Frame();
    ASSERT_NEAR(ControlScript::Input.y, 1, 1e-5f);
    Input::FeedTouchUp(1);
    float expected = 1;
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
        expected *= 0.6f;
        EXPECT_NEAR(ControlScript::Input.y, expected, 1e-5f) << "frame " << frame;
        EXPECT_TRUE(stick().LerpVector);
    }
    Frame();  // 0.6^5 = 0.078 < 0.1
    EXPECT_EQ(ControlScript::Input, Vector3());
    EXPECT_EQ(ControlScript::InputX, 0);
    EXPECT_FALSE(stick().LerpVector);
}

// While a vehicle is driven the stick also publishes its x; a reset request zeroes it.
TEST_F(TouchFixture, StickPublishesSteeringAndObeysTheResetRequest) {
    StartTouch();
    ControlScript::SetCarInput = true;
    const Vector2 land{200, 220};
    Input::FeedTouchDown(1, land);
    Frame();
    Input::FeedTouchMove(1, land + Vector2(-25, 0));
    Frame();
    EXPECT_NEAR(ControlScript::InputX, -0.5f, 1e-5f);
    ControlScript::ResetControls = true;
    Frame();
    EXPECT_FALSE(ControlScript::ResetControls);
    EXPECT_FALSE(ControlScript::SetBool);
    EXPECT_FALSE(stick().data.has_value());
    // The finger still down no longer steers until it lands again.
    Input::FeedTouchMove(1, land + Vector2(40, 0));
    Frame();
    EXPECT_EQ(ControlScript::Input, Vector3());
}

// Look drags map quadratically onto the camera input: a 10 px drag on a 1000 px screen gives
// 0.15 and 100 px or more the full 15 (at camera speed 1), signs kept.
TEST_F(TouchFixture, LookDragScalesWithTheSquareOfTheDrag) {
    platform::Screen::SetSize(1000, 720);
    StartTouch();
    EXPECT_FLOAT_EQ(look().ScreenW, 1000);
    struct Case {
        float drag, velocity, expected;
    };
    const Case cases[] = {{10, 1, 0.15f}, {-10, 1, -0.15f}, {100, 1, 15}, {250, 1, 15}, {10, 2, 0.3f}, {50, 1, 3.75f}};
    const Vector2 start = scene().Find("LookArea")->GetComponent<platform::RectTransform>()->ScreenCenter();
    for (const Case& c : cases) {
        CameraControls::CameraVelocity = c.velocity;
        Input::FeedTouchDown(5, start);
        Frame();
        Input::FeedTouchMove(5, start + Vector2(c.drag, 0));
        Frame();
        EXPECT_NEAR(CameraControls::CameraX, c.expected, 1e-4f) << c.drag;
        EXPECT_EQ(CameraControls::CameraY, 0);
        Input::FeedTouchUp(5);
        Frame();
        EXPECT_EQ(CameraControls::CameraX, 0);
        EXPECT_FALSE(look().SetBool);
    }
}

// An axis that does not move in a frame keeps its last value while the other moves; a finger
// that stops zeroes both.
TEST_F(TouchFixture, LookKeepsTheStillAxisUntilTheFingerStops) {
    platform::Screen::SetSize(1000, 720);
    StartTouch();
    const Vector2 start = scene().Find("LookArea")->GetComponent<platform::RectTransform>()->ScreenCenter();
    Input::FeedTouchDown(5, start);
    Frame();
    Input::FeedTouchMove(5, start + Vector2(10, 20));
    Frame();
    const float y = CameraControls::CameraY;
    EXPECT_NEAR(y, 0.6f, 1e-4f);
    Input::FeedTouchMove(5, start + Vector2(30, 20));  // horizontal only
    Frame();
    EXPECT_NEAR(CameraControls::CameraX, 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(CameraControls::CameraY, y);
    Frame();  // the finger rests
    EXPECT_EQ(CameraControls::CameraX, 0);
    EXPECT_EQ(CameraControls::CameraY, 0);
}

// A drag beyond 24 px in one frame releases the aim lock; a smaller one does not.
TEST_F(TouchFixture, LongLookDragReleasesTheAimLock) {
    StartTouch();
    const Vector2 start = scene().Find("LookArea")->GetComponent<platform::RectTransform>()->ScreenCenter();
    CameraControls::LockAim = true;
    Input::FeedTouchDown(5, start);
    Frame();
    Input::FeedTouchMove(5, start + Vector2(12, 20));  // 23.3 px
    Frame();
    EXPECT_TRUE(CameraControls::LockAim);
    Input::FeedTouchMove(5, start + Vector2(32, 20));  // 20 px this frame
    Frame();
    EXPECT_TRUE(CameraControls::LockAim);
    Input::FeedTouchMove(5, start + Vector2(32, 45));  // 25 px
    Frame();
    EXPECT_FALSE(CameraControls::LockAim);
}

// The stick and the look area take one finger each at the same time.
TEST_F(TouchFixture, StickAndLookWorkTogether) {
    platform::Screen::SetSize(1000, 720);
    StartTouch();
    const Vector2 land{200, 220};
    const Vector2 start = scene().Find("LookArea")->GetComponent<platform::RectTransform>()->ScreenCenter();
    Input::FeedTouchDown(1, land);
    Input::FeedTouchDown(5, start);
    Frame();
    Input::FeedTouchMove(1, land + Vector2(0, 50));
    Input::FeedTouchMove(5, start + Vector2(-10, 0));
    Frame();
    EXPECT_NEAR(ControlScript::Input.y, 1, 1e-5f);
    EXPECT_NEAR(CameraControls::CameraX, -0.15f, 1e-4f);
}

// Keys and sticks look through the look axes at a rate in degrees per second: a second of it
// turns the camera as far at 20 frames a second as at 144, scaled by the camera speed, and
// nothing while the look area is off.
TEST_F(TouchFixture, LookAxesTurnAtASteadyRateWhateverTheFrameRate) {
    struct Case {
        float dt, velocity, axisX, axisY;
    };
    const Case cases[] = {{1.0f / 20, 1, 1, 0}, {1.0f / 144, 1, 1, 0}, {1.0f / 60, 2, -0.5f, 0},
                          {1.0f / 30, 1, 0, -1}, {1.0f / 120, 1, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " speed " << c.velocity);
        StartTouch();
        CameraControls::CameraVelocity = c.velocity;
        CameraOrbit::x = 90;
        CameraOrbit::y = 10;
        Input::SetAxis(CameraControls::kLookAxisX, c.axisX);
        Input::SetAxis(CameraControls::kLookAxisY, c.axisY);
        Frames(1, c.dt);  // the axis reaches the look area's update first
        const float x0 = CameraOrbit::x, y0 = CameraOrbit::y;
        Seconds(0.5f, c.dt);
        EXPECT_NEAR(CameraOrbit::x - x0, 0.5f * c.axisX * CameraControls::kLookYawRate * c.velocity, 0.5f);
        // Down (negative) lowers the view: the pitch grows.
        EXPECT_NEAR(CameraOrbit::y - y0, -0.5f * c.axisY * CameraControls::kLookPitchRate * c.velocity, 0.5f);
        Input::SetAxis(CameraControls::kLookAxisX, 0);
        Input::SetAxis(CameraControls::kLookAxisY, 0);
    }
    // Held while the look area switches off (a vehicle, a menu): the turn stops with it.
    Input::SetAxis(CameraControls::kLookAxisX, 1);
    Frames(2, kDt);
    look().gameObject().SetActive(false);
    const float x1 = CameraOrbit::x;
    Seconds(0.5f, kDt);
    EXPECT_FLOAT_EQ(CameraOrbit::x, x1);
}

// Fingers held on the stick and the look area while the scene reloads (the pause menu's restart)
// never land on the new scene's areas, switched off behind the start screen: the new scene
// starts with both at rest, and the player neither walks nor turns the camera on the old input.
TEST_F(TouchFixture, ReloadWithFingersHeldStartsWithTheControlsAtRest) {
    platform::Screen::SetSize(1000, 720);
    StartTouch();
    const Vector2 land{200, 220};
    const Vector2 start = scene().Find("LookArea")->GetComponent<platform::RectTransform>()->ScreenCenter();
    Input::FeedTouchDown(1, land);
    Input::FeedTouchDown(5, start);
    Frame();
    Input::FeedTouchMove(1, land + Vector2(50, 0));
    Input::FeedTouchMove(5, start + Vector2(30, 0));
    Frame();
    ASSERT_GT(ControlScript::Input.x, 0.9f);
    ASSERT_GT(CameraControls::CameraX, 0);

    StartTouch(false);
    const Vector3 feet = pos();
    const float yaw = CameraOrbit::x;
    Run(0.5f);
    Input::FeedTouchUp(1);
    Input::FeedTouchUp(5);
    Frame();
    scene().Find("Canvas")->GetComponent<platform::Canvas>()->SetEnabled(true);
    Run(0.5f);
    EXPECT_EQ(ControlScript::Input, Vector3());
    EXPECT_EQ(CameraControls::CameraX, 0);
    EXPECT_EQ(CameraControls::CameraY, 0);
    EXPECT_NEAR((pos() - feet).magnitude(), 0, 0.05f);
    EXPECT_NEAR(CameraOrbit::x, yaw, 1e-3f);
}

// The hub's reset of both touch inputs, and the jump button that refuses during entries and exits.
TEST_F(TouchFixture, HubResetsInputsAndGuardsTheJumpButton) {
    StartTouch();
    platform::SceneObject& gui = scene().CreateObject("GUI");
    GUIControls& hub = *gui.AddComponent<GUIControls>();
    hub.SetEnabled(false);  // no start-up: only the handlers are tested
    hub.CameraControlsRef = &look();
    hub.ControlScriptRef = &stick();
    hub.PlayerC = &character();

    Input::FeedTouchDown(1, {200, 220});
    Frame();
    Input::FeedTouchMove(1, {240, 220});
    look().SetBool = true;
    CameraControls::CameraX = 3;
    Frame();
    ASSERT_GT(ControlScript::Input.x, 0);
    hub.ResetInputs();
    EXPECT_EQ(ControlScript::Input, Vector3());
    EXPECT_FALSE(ControlScript::SetBool);
    EXPECT_EQ(CameraControls::CameraX, 0);
    EXPECT_FALSE(look().SetBool);

    bool* guards[] = {&GUIControls::EnterCar, &GUIControls::ExitCar, &GUIControls::EnterMotor};
    for (bool* g : guards) {
        *g = true;
        hub.OnJumpButtonClick();
        EXPECT_FALSE(GUIControls::Jump);
        *g = false;
    }
    // Running on the ground: the jump leg is picked from the stride, +-Forward.
    Stick(0, 1);
    Run(1.0f);
    hub.OnJumpButtonClick();
    EXPECT_TRUE(GUIControls::Jump);
    EXPECT_NEAR(std::fabs(animator().GetFloat("JumpLeg")), character().forwardAmount, 1e-5f);
}

// The keyboard mover pushes along its forward and turns with A and D.
TEST_F(TouchFixture, KeyboardMoverPushesAndTurns) {
    StartTouch();
    platform::SceneObject& box = scene().CreateObject("Mover");
    box.transform().SetPosition({0, 5, 0});
    box.AddComponent<platform::BoxCollider>();
    auto* rb = box.AddComponent<platform::RigidBody>();
    rb->SetUseGravity(false);
    MoveObject& mover = *box.AddComponent<MoveObject>();
    Input::FeedKey("w", true);
    Run(1.0f);
    EXPECT_NEAR(mover.Velocity, 800, 20);
    EXPECT_GT(box.transform().position().z, 0.01f);
    Input::FeedKey("w", false);
    Input::FeedKey("d", true);
    Run(10 * kDt);
    EXPECT_NEAR(box.transform().eulerAngles().y, 20, 0.5f);
    Input::FeedKey("d", false);
}
