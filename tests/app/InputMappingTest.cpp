/*
 * Drives InputMapping with made-up keys, pad, mouse and touches against a small HUD and checks
 * what comes out: touches in Input, look axes and button clicks. Step is the heart of it: the
 * mapping turns the inputs into fingers, then a scene frame runs in which the buttons react. A
 * held press therefore needs a Step before its release and at least one after it before the click
 * shows. Clicks add up in one map per test, so later checks expect the running total unless the
 * test clears the map.
 */
#include <map>
#include <string>

#include "app/InputMapping.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIQuery.h"
#include "player/CameraControls.h"
#include "support/SceneFixture.h"

using namespace platform;
using app::InputMapping;

namespace {

const char* const kButtons[] = {"JumpButton", "FireButton",  "AimButton",    "SwitchCarButton", "PauseButton",
                                "CameraButton", "WeaponButton", "ReloadButton", "CrouchButton"};

// A HUD like the game's: stick area bottom left, look area on the right half, named buttons
// that count their clicks, and driving controls that show only while driving.
class InputMappingTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Screen state is shared between tests; it is reset here and in TearDown so that nothing
        // set on it carries over.
        Screen::Reset();
        Load([this](Scene& s) {
            UIBuilder ui(s);
            Canvas& hud = ui.AddCanvas("HUD");
            ui.AddImage(hud, "StickArea", UIRect::At(UIAnchor::BottomLeft, {20, 20}, {300, 300}), Color(1, 1, 1, 0.1f));
            ui.AddImage(hud, "LookArea", UIRect::Stretch({0.5f, 0}, {1, 1}), Color(1, 1, 1, 0.05f));
            float x = 0;
            for (const char* name : kButtons) {
                // The handler keeps its own copy, as it runs long after this loop is done.
                std::string n = name;
                ui.AddButton(hud, n, UIRect::At(UIAnchor::Top, {-500 + x, -60}, {90, 60}), n, Color::white(),
                             [this, n] { ++clicks[n]; });
                // Steps of 110 against a width of 90 leave a gap of 20, so a touch at one centre
                // falls on one button.
                x += 110;
            }
            Canvas& drive = ui.AddCanvas("Drive", 1);
            float y = 0;
            for (const char* name : {"GasPedal", "BrakePedal", "HandbrakeButton", "SteerLeftButton", "SteerRightButton"}) {
                std::string n = name;
                ui.AddButton(drive, n, UIRect::At(UIAnchor::Bottom, {-500 + y, 200}, {90, 60}), n, Color::white(),
                             [this, n] { ++clicks[n]; });
                y += 110;
            }
            drive.gameObject().SetActive(false);
        });
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Screen::Reset();
    }
    // One frame as the window runs it: mapping first, then the frame.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            map.Update(&scene(), 1.0f / 60.0f);
            Frames(1);
        }
    }
    // Null when no touch with that id is listed this frame. The pointer leads into the list held
    // by Input, so tests fetch it again after a Step.
    const Touch* Finger(int id) const {
        for (const Touch& t : Input::touches())
            if (t.fingerId == id) return &t;
        return nullptr;
    }
    // The target has to be showing at the time of the call, since the result of the search is used
    // without a check.
    Vector2 Centre(const std::string& name) { return *UIQuery::FindTouchable(scene(), name); }
    void Drive(bool on) {
        // Inactive objects are not found by name; go through the roots.
        for (SceneObject* o : scene().rootObjects())
            if (o->name() == "Drive") o->SetActive(on);
    }

    InputMapping map;
    // Reading an absent name gives 0, so a button that was not clicked needs no entry.
    std::map<std::string, int> clicks;
};

TEST_F(InputMappingTest, KeysAndPadButtonsClickTheirOnScreenButtons) {
    struct Case {
        const char* key;
        InputMapping::PadButton pad;
        const char* button;
    };
    using P = InputMapping::PadButton;
    const Case cases[] = {{"space", P::A, "JumpButton"},          {"f", P::Y, "SwitchCarButton"},
                          {"escape", P::Start, "PauseButton"},     {"c", P::RightStick, "CameraButton"},
                          {"q", P::X, "WeaponButton"},             {"r", P::B, "ReloadButton"},
                          {"left shift", P::LeftStick, "CrouchButton"},    {"left ctrl", P::Back, "FireButton"}};  // no pad button: RT fires
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Counts start at zero for each row, so the key must bring 1 and the pad button 2.
        clicks.clear();
        map.SetKey(c.key, true);
        Step();
        EXPECT_EQ(clicks[c.button], 0) << "held, not yet released";
        map.SetKey(c.key, false);
        Step(2);
        EXPECT_EQ(clicks[c.button], 1);
        // The Back in the last row is a filler, so the pad part is passed over there.
        if (std::string(c.key) != "left ctrl") {
            // The pad button does the same; a press and release between two frames still clicks.
            map.SetPadButton(c.pad, true);
            map.SetPadButton(c.pad, false);
            // Down and up came with no frame between, so two frames give the mapping room to play
            // them one after the other.
            Step(2);
            EXPECT_EQ(clicks[c.button], 2);
        }
        // An input that also clicked a second button would show up in this sum.
        int others = 0;
        for (auto& [name, n] : clicks) others += name == c.button ? 0 : n;
        EXPECT_EQ(others, 0);
    }
}

// With the pause menu up (it covers the pause button), Escape resumes instead.
TEST_F(InputMappingTest, EscapeResumesWhenThePauseMenuShows) {
    {
        Scene::BuildScope build(scene());
        UIBuilder ui(scene());
        // Order 5 lies above the HUD, and the dimmer fills the screen, so the pause button cannot
        // take the touch.
        Canvas& menu = ui.AddCanvas("Menu", 5);
        ui.AddImage(menu, "Dimmer", UIRect::Fill(), Color(0, 0, 0, 0.5f));
        ui.AddButton(menu, "PauseResume", UIRect::At(UIAnchor::Top, {0, -110}, {400, 88}), "RESUME", Color::white(),
                     [this] { ++clicks["PauseResume"]; });
    }
    map.SetKey("escape", true);
    Step();
    map.SetKey("escape", false);
    Step(2);
    EXPECT_EQ(clicks["PauseResume"], 1);
    EXPECT_EQ(clicks["PauseButton"], 0);
}

TEST_F(InputMappingTest, MovementKeysHoldAFingerOnTheStickPushedTheirWay) {
    const Vector2 centre = Centre("StickArea");
    map.SetKey("d", true);
    map.SetKey("w", true);
    // The first frame sets the finger down at the centre and the next one pushes it. The two must
    // come apart, because a floating stick takes its origin from where the touch began.
    Step();
    const Touch* t = Finger(InputMapping::kStickFinger);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, TouchPhase::Began);
    EXPECT_NEAR(t->position.x, centre.x, 0.5f);  // the floating stick centres here first
    EXPECT_NEAR(t->position.y, centre.y, 0.5f);
    Step();
    t = Finger(InputMapping::kStickFinger);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, TouchPhase::Moved);
    EXPECT_GT(t->position.x - centre.x, 40);  // up and right, beyond the stick's 50 px reach
    // Equal shifts on both axes mean a true diagonal when two keys are held.
    EXPECT_NEAR(t->position.x - centre.x, t->position.y - centre.y, 0.5f);
    map.SetKey("d", false);
    map.SetKey("w", false);
    Step();
    t = Finger(InputMapping::kStickFinger);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, TouchPhase::Ended);

    // The left stick, past its dead zone, pushes as far as it is tilted.
    map.SetPadAxis(InputMapping::PadAxis::LeftX, -0.5f);
    // Two frames again: one to set the finger down, one to push it.
    Step(2);
    t = Finger(InputMapping::kStickFinger);
    ASSERT_NE(t, nullptr);
    EXPECT_LT(t->position.x, centre.x - 20);
    EXPECT_NEAR(t->position.y, centre.y, 0.5f);
}

TEST_F(InputMappingTest, WhileDrivingWAndSpacePressThePedalsAndHandbrake) {
    Drive(true);
    Step();
    map.SetKey("w", true);
    map.SetKey("space", true);
    Step();
    EXPECT_EQ(Finger(InputMapping::kStickFinger), nullptr) << "W is the pedal's now";
    EXPECT_EQ(map.HeldTarget(InputMapping::kFirstButtonFinger), "GasPedal");
    // Looks for a touch by place and phase, because the check above names the target without
    // showing that a finger landed on it.
    bool onGas = false;
    for (const Touch& t : Input::touches())
        onGas |= (t.position - Centre("GasPedal")).magnitude() < 1 && t.phase == TouchPhase::Began;
    EXPECT_TRUE(onGas);
    map.SetKey("w", false);
    map.SetKey("space", false);
    Step(2);
    EXPECT_EQ(clicks["GasPedal"], 1);
    EXPECT_EQ(clicks["HandbrakeButton"], 1);
    EXPECT_EQ(clicks["JumpButton"], 0);

    // The right trigger is the gas while driving and fires on foot.
    map.SetPadAxis(InputMapping::PadAxis::RightTrigger, 1);
    Step();
    map.SetPadAxis(InputMapping::PadAxis::RightTrigger, 0);
    Step(2);
    // The key gave the first click, the trigger the second.
    EXPECT_EQ(clicks["GasPedal"], 2);
    Drive(false);
    map.SetPadAxis(InputMapping::PadAxis::RightTrigger, 1);
    Step();
    map.SetPadAxis(InputMapping::PadAxis::RightTrigger, 0);
    Step(2);
    // With the pedals hidden the same trigger reaches the fire button, and the gas count stays at
    // 2.
    EXPECT_EQ(clicks["FireButton"], 1);
    EXPECT_EQ(clicks["GasPedal"], 2);
}

TEST_F(InputMappingTest, SteeringArrowsTakeADAndTheLeftStickWhileTheyShow) {
    Drive(true);
    map.SetKey("a", true);
    Step();
    map.SetKey("a", false);
    Step(2);
    EXPECT_EQ(clicks["SteerLeftButton"], 1);
    EXPECT_EQ(Finger(InputMapping::kStickFinger), nullptr);
    map.SetPadAxis(InputMapping::PadAxis::LeftX, 0.9f);
    Step();
    // The right arrow has the finger 3 after the first button finger, which the gas pedal uses in
    // the test above.
    EXPECT_EQ(map.HeldTarget(InputMapping::kFirstButtonFinger + 3), "SteerRightButton");
    map.SetPadAxis(InputMapping::PadAxis::LeftX, 0);
    Step(2);
    EXPECT_EQ(clicks["SteerRightButton"], 1);
    // On foot the same keys move the stick again.
    Drive(false);
    map.SetKey("a", true);
    Step(2);
    EXPECT_NE(Finger(InputMapping::kStickFinger), nullptr);
}

TEST_F(InputMappingTest, ArrowKeysAndRightDragLookRightClickAims) {
    const Vector2 centre = Centre("LookArea");
    auto axes = [] {
        return Vector2(Input::GetAxis(CameraControls::kLookAxisX), Input::GetAxis(CameraControls::kLookAxisY));
    };
    // Keys and the right stick set the look axes (a rate, not a drag), together capped at 1.
    map.SetKey("right", true);
    map.SetKey("down", true);
    Step();
    EXPECT_EQ(axes(), Vector2(1, -1));
    EXPECT_EQ(Finger(InputMapping::kLookFinger), nullptr) << "no finger drags for the keys";
    map.SetPadAxis(InputMapping::PadAxis::RightX, 0.6f);
    map.SetPadAxis(InputMapping::PadAxis::RightY, 0.1f);  // inside the dead zone
    Step();
    // Key 1 plus stick 0.6 would be 1.6 and is held at 1; on the other axis the key's -1 stands
    // alone.
    EXPECT_EQ(axes(), Vector2(1, -1));
    map.SetKey("right", false);
    map.SetKey("down", false);
    Step();
    // With the keys up, the stick's 0.6 comes through unchanged.
    EXPECT_NEAR(axes().x, 0.6f, 1e-6f);
    EXPECT_EQ(axes().y, 0);
    // Nothing while something covers the area (a menu's blocker) or it is hidden.
    UIBuilder ui(scene());
    Canvas& top = ui.AddCanvas("Top", 5);
    ui.AddImage(top, "LockGUI", UIRect::Stretch({0, 0}, {1, 1}), Color(0, 0, 0, 0.5f));
    Step();
    EXPECT_EQ(axes(), Vector2(0, 0));
    top.gameObject().SetActive(false);
    Step();
    EXPECT_NEAR(axes().x, 0.6f, 1e-6f);
    // Takes effect at once, without a Step, although the stick was not set back to 0.
    map.ReleaseAll();
    EXPECT_EQ(axes(), Vector2(0, 0));

    // A drag with the right button looks; it is not an aim click.
    map.MouseDown(3, {100, 100});
    Step();
    map.MouseMove({100, 140}, {0, 40});
    Step();
    const Touch* t = Finger(InputMapping::kLookFinger);
    ASSERT_NE(t, nullptr);
    // The drag of 40 is laid on the centre of the look area, not on the mouse position of 100,
    // 140.
    EXPECT_GT(t->position.y, centre.y + 30);
    map.MouseUp(3, {100, 140});
    Step(2);
    EXPECT_EQ(clicks["AimButton"], 0);
    // Down and up at one point with no move between is a click, not a drag.
    map.MouseDown(3, {100, 100});
    map.MouseUp(3, {100, 100});
    Step(2);
    EXPECT_EQ(clicks["AimButton"], 1);
}

TEST_F(InputMappingTest, MouseIsFingerZeroAndTouchScreensGiveSeveralFingers) {
    const Vector2 jump = Centre("JumpButton");
    map.MouseDown(1, jump);
    Step();
    const Touch* t = Finger(InputMapping::kMouseFinger);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, TouchPhase::Began);
    map.MouseUp(1, jump);
    Step();
    EXPECT_EQ(clicks["JumpButton"], 1);

    // The ids passed in are large; the mapping hands out the small ones 1 and 2 in order of
    // landing.
    map.TouchDown(7001, {10, 10});
    map.TouchDown(7002, {600, 300});
    Step();
    ASSERT_NE(Finger(1), nullptr);
    ASSERT_NE(Finger(2), nullptr);
    EXPECT_EQ(Finger(2)->position.x, 600);
    map.TouchUp(7001);
    map.TouchMove(7002, {620, 300});
    Step();
    // A lifted finger is still listed as Ended in the next frame, so its end can be seen before
    // the id goes to another touch.
    EXPECT_EQ(Finger(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(Finger(2)->phase, TouchPhase::Moved);
    map.TouchDown(7003, {5, 5});  // the freed id is reused
    Step();
    EXPECT_NE(Finger(1), nullptr);
}

}  // namespace
