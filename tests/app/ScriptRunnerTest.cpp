/*
 * Plays short scripts through app::ScriptRunner against a small scene and checks what the game
 * would see. Run parses the text and runs it; on each frame the TouchRecorder in the scene copies
 * the touches and shift key events it finds in Input into the fixture's lists, which the tests
 * then read back by finger. Hooks replace the touch target lookup and the screenshot writer with
 * fakes, so positions and failures are known in advance. A second fixture leaves the hooks empty
 * and taps real buttons on a canvas.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "AppTestSupport.h"
#include "platform/input/Input.h"
#include "platform/services/StateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIBuilder.h"
#include "support/SceneFixture.h"

namespace {

using platform::Input;
using platform::TouchPhase;
using platform::Vector2;

// One touch as seen in one frame. A finger held for three frames leaves three of these.
struct Seen {
    int64_t frame;
    int finger;
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
};

// Records every touch the game sees, frame by frame.
class TouchRecorder : public platform::Behaviour {
public:
    // Both lists belong to the fixture and are set while the scene loads; Update uses them
    // unchecked, so they must be set before the first frame.
    std::vector<Seen>* log = nullptr;
    std::vector<std::string>* keys = nullptr;
    void Update() override {
        for (const auto& t : Input::touches())
            log->push_back({platform::Time::frameCount(), t.fingerId, t.phase, t.position, t.deltaPosition});
        if (Input::GetKeyDown("left shift")) keys->push_back("down@" + std::to_string(platform::Time::frameCount()));
        if (Input::GetKeyUp("left shift")) keys->push_back("up@" + std::to_string(platform::Time::frameCount()));
    }
};

class ScriptRunnerTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Load([this](platform::Scene& s) {
            auto* r = s.CreateObject("Recorder").AddComponent<TouchRecorder>();
            r->log = &seen;
            r->keys = &keys;
            s.CreateObject("Player").transform().SetPosition({0, 1, 0});
        });
    }

    // The lambdas capture the fixture, so the hooks must not outlive the test.
    app::ScriptHooks Hooks() {
        app::ScriptHooks h;
        // An empty optional means that no such target exists, which the runner reports as a failed
        // command.
        h.findTouchTarget = [this](const std::string& name) -> std::optional<Vector2> {
            auto it = targets.find(name);
            if (it == targets.end()) return std::nullopt;
            return it->second;
        };
        // The name is recorded before the outcome is decided, so failed shots appear in `shots`
        // too.
        h.screenshot = [this](const std::string& file, std::string* error) {
            shots.push_back(file);
            if (file == "bad.png") *error = "cannot write bad.png";
            return file != "bad.png";
        };
        return h;
    }

    // Clears the output streams but not `seen`, `keys` or `shots`: a second Run in the same test
    // would add to what the first recorded.
    int Run(const std::string& text, int fps = 60) {
        app::Script script;
        std::vector<std::string> errors;
        EXPECT_TRUE(app::Script::Parse(text, "t.scn", script, errors)) << (errors.empty() ? "" : errors[0]);
        app::ScriptRunner runner(Hooks(), fps);
        out.str("");
        err.str("");
        int status = runner.Run(script, out, err);
        framesRun = runner.framesRun();
        return status;
    }

    // The runner gives each kind of gesture its own finger: 100 for the stick, 101 for looking,
    // 102 for taps and presses. Raw touches carry the id written in the script.
    std::vector<Seen> For(int finger) const {
        std::vector<Seen> r;
        for (const auto& s : seen)
            if (s.finger == finger) r.push_back(s);
        return r;
    }

    std::map<std::string, Vector2> targets{{"Button", {100, 200}}, {"StickArea", {200, 150}}, {"LookArea", {900, 400}}};
    std::vector<Seen> seen;
    std::vector<std::string> keys;
    std::vector<std::string> shots;
    std::ostringstream out, err;
    int64_t framesRun = 0;
};

TEST_F(ScriptRunnerTest, WaitRoundsToFramesAtTheFixedRate) {
    EXPECT_EQ(app::ScriptRunner::FramesFor(0.5, 60), 30);
    // 0.001 s at 60 fps is 0.06 of a frame, which plain rounding would turn into no frame at all.
    EXPECT_EQ(app::ScriptRunner::FramesFor(0.001, 60), 1);  // any wait advances
    EXPECT_EQ(app::ScriptRunner::FramesFor(0, 60), 0);
    // At 30 fps, `wait 1` is 30 frames and `wait 0.1` is 3; with the 5 in between that makes 38.
    EXPECT_EQ(Run("wait 1\nframes 5\nwait 0.1", 30), 0) << err.str();
    EXPECT_EQ(framesRun, 30 + 5 + 3);
    EXPECT_EQ(platform::Time::frameCount(), 38);
    EXPECT_NEAR(platform::Time::unscaledTime(), 38.0 / 30.0, 1e-4);
}

TEST_F(ScriptRunnerTest, TapIsDownOneFrameAndUpTheNext) {
    ASSERT_EQ(Run("frames 2\ntap Button\nframes 3"), 0) << err.str();
    auto t = For(102);
    ASSERT_EQ(t.size(), 2u);
    // Two frames have already run, so the touch begins on the third. The last of the three frames
    // shows no touch.
    EXPECT_EQ(t[0].frame, 3);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    EXPECT_EQ(t[0].position, Vector2(100, 200));
    EXPECT_EQ(t[1].frame, 4);
    EXPECT_EQ(t[1].phase, TouchPhase::Ended);
}

// The second tap has to wait for the first: down on frame 1, up on 2, down again on 3 and up on 4.
// Merged into one frame, they would look like a single touch.
TEST_F(ScriptRunnerTest, TwoTapsWithoutFramesBetweenStayTwoTaps) {
    ASSERT_EQ(Run("tap Button\ntap Button\nframes 5"), 0) << err.str();
    auto t = For(102);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[2].phase, TouchPhase::Began);
    EXPECT_EQ(t[2].frame, 3);
}

TEST_F(ScriptRunnerTest, PressHoldsUntilRelease) {
    ASSERT_EQ(Run("press Button\nframes 3\nrelease Button\nframes 2"), 0) << err.str();
    auto t = For(102);
    // Down on frame 1, still on 2 and 3, up on 4; the fifth frame has nothing to record.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    EXPECT_EQ(t[1].phase, TouchPhase::Stationary);
    EXPECT_EQ(t[3].phase, TouchPhase::Ended);
    EXPECT_EQ(t[3].frame, 4);
}

// The touch first lands on the centre, (200, 150), and only moves on the next frame, so a stick
// that measures from where the finger landed gets its full deflection. For `1 -0.5` the target is
// 200 + 50 and 150 - 25, giving (250, 125).
TEST_F(ScriptRunnerTest, StickLandsOnTheCentreThenDeflectsFiftyPixelsPerUnit) {
    ASSERT_EQ(Run("stick 1 -0.5\nframes 3\nstick 0 1\nframes 1\nstick release\nframes 1"), 0) << err.str();
    auto t = For(100);
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    EXPECT_EQ(t[0].position, Vector2(200, 150));
    EXPECT_EQ(t[1].phase, TouchPhase::Moved);
    EXPECT_EQ(t[1].position, Vector2(250, 125));
    EXPECT_EQ(t[2].phase, TouchPhase::Stationary);
    EXPECT_EQ(t[3].position, Vector2(200, 200));  // a held stick just moves
    EXPECT_EQ(t[4].phase, TouchPhase::Ended);
}

// The whole offset arrives in the single Moved record; the closing one has a zero delta, so the
// drag isn't counted twice.
TEST_F(ScriptRunnerTest, LookDragsWithinOneFrame) {
    ASSERT_EQ(Run("look 12 -3\nframes 4"), 0) << err.str();
    auto t = For(101);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    EXPECT_EQ(t[0].position, Vector2(900, 400));
    EXPECT_EQ(t[1].phase, TouchPhase::Moved);
    EXPECT_EQ(t[1].delta, Vector2(12, -3));
    EXPECT_EQ(t[2].phase, TouchPhase::Ended);
    EXPECT_EQ(t[2].delta, Vector2(0, 0));
}

// Commands between two `frames` lines reach the game together on the next frame. The key name has
// a space in it and matches in either case.
TEST_F(ScriptRunnerTest, RawTouchesAndKeysFeedTheNextFrame) {
    ASSERT_EQ(Run("touch down 4 10 20\nframes 1\ntouch move 4 15 20\nkey down Left Shift\nframes 1\n"
                  "touch up 4\nkey up left shift\nframes 1"),
              0)
        << err.str();
    auto t = For(4);
    ASSERT_EQ(t.size(), 3u);
    // From (10, 20) to (15, 20).
    EXPECT_EQ(t[1].delta, Vector2(5, 0));
    EXPECT_EQ(t[2].phase, TouchPhase::Ended);
    EXPECT_EQ(keys, (std::vector<std::string>{"down@2", "up@3"}));
}

TEST_F(ScriptRunnerTest, MissingTouchTargetFailsNamingTheLine) {
    // The status is 1 and the message gives the script's name and the line of the failing command,
    // here the second.
    EXPECT_EQ(Run("frames 1\ntap Nothing\nframes 2"), 1);
    EXPECT_EQ(err.str(), "t.scn:2: no active, touchable UI element named 'Nothing'\n");
}

// No frame runs between the commands, so `expect` must read the new position at once.
TEST_F(ScriptRunnerTest, TeleportMovesThePlayer) {
    ASSERT_EQ(Run("teleport 5 6 -7\nexpect position.0 == 5\nexpect position.2 == -7"), 0) << err.str();
}

TEST_F(ScriptRunnerTest, StatePrintsOneJsonLinePerCommand) {
    ASSERT_EQ(Run("state\nframes 2\nstate"), 0) << err.str();
    const std::string text = out.str();
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    // rfind with position 0 only matches at the start of the text. The first state is taken before
    // any frame has run, hence frame 0.
    EXPECT_EQ(text.rfind("{\"scene\":\"Test\",\"frame\":0,", 0), 0u) << text;
    EXPECT_NE(text.find("{\"scene\":\"Test\",\"frame\":2,"), std::string::npos) << text;
}

// `message` is only looked at when `holds` is false.
struct ExpectCase {
    std::string line;
    bool holds;
    std::string message;  // part of the failure message
};

class ScriptRunnerExpect : public ScriptRunnerTest, public ::testing::WithParamInterface<ExpectCase> {};

TEST_P(ScriptRunnerExpect, ComparesAndNamesPathExpectedAndActual) {
    const ExpectCase& c = GetParam();
    // The tested line is always the script's second, after three frames. The `state` behind it
    // prints something only if the run got past the check.
    const int status = Run("frames 3\n" + c.line + "\nstate");
    EXPECT_EQ(status, c.holds ? 0 : 1) << err.str();
    if (!c.holds) {
        EXPECT_EQ(err.str().rfind("t.scn:2: expect ", 0), 0u) << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");  // the run stops at the failure
    }
}

// The numbers follow from the set-up: three frames at 60 fps make a time of 0.05, and the player
// stands at (0, 1, 0). `position.length` is the number of items, 3, and not the length of the
// vector, which would be 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptRunnerExpect,
    ::testing::Values(ExpectCase{"expect frame == 3", true, ""}, ExpectCase{"expect frame >= 3", true, ""},
                      ExpectCase{"expect frame < 3", false, "frame < 3 failed: actual 3"},
                      ExpectCase{"expect frame != 3", false, "actual 3"},
                      ExpectCase{"expect time > 0.04", true, ""},
                      ExpectCase{"expect time == 0.05", true, ""},  // float time, tolerant ==
                      ExpectCase{"expect position.1 <= 1", true, ""},
                      ExpectCase{"expect position.length == 3", true, ""},
                      ExpectCase{"expect scene == Test", true, ""},
                      ExpectCase{"expect scene == \"Test\"", true, ""},
                      ExpectCase{"expect scene != Test", false, "actual \"Test\""},
                      ExpectCase{"expect mode == OnFoot", true, ""},
                      ExpectCase{"expect dialogs.length == 0", true, ""},
                      ExpectCase{"expect scene == 3", false, "actual \"Test\" is not a number"},
                      ExpectCase{"expect frame == true", false, "actual 3 is not a bool"},
                      ExpectCase{"expect nothing.here == 1", false, "no value at 'nothing.here' (the state has no 'nothing')"},
                      ExpectCase{"expect position.5 == 1", false, "'position' has 3 items, no 5"},
                      ExpectCase{"expect frame.x == 1", false, "'frame' is 3, which has no 'x'"}));

TEST_F(ScriptRunnerTest, ScreenshotGoesToTheRendererAndFailsWithItsMessage) {
    EXPECT_EQ(Run("frames 1\nscreenshot a.png\nscreenshot bad.png\nstate"), 1);
    EXPECT_EQ(shots, (std::vector<std::string>{"a.png", "bad.png"}));
    EXPECT_EQ(err.str(), "t.scn:3: screenshot: cannot write bad.png\n");
}

// The real touch targets: a canvas with a button, found by name through the UI module.
class ScriptRunnerUiTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Load([this](platform::Scene& s) {
            platform::UIBuilder ui(s);
            auto& canvas = ui.AddCanvas("HUD");
            ui.AddButton(canvas, "Go", platform::UIRect::At(platform::UIAnchor::Center, {}, {200, 100}), "",
                         platform::Color::white(), [this] { ++clicks; });
            ui.AddButton(canvas, "Hidden", platform::UIRect::At(platform::UIAnchor::Center, {300, 0}, {100, 100}))
                .gameObject()
                .SetActive(false);
        });
    }
    // Empty hooks make the runner look up names among the scene's own UI elements. `err` is not
    // cleared here, so it gathers the messages of each Run in a test.
    int Run(const std::string& text) {
        app::Script script;
        std::vector<std::string> errors;
        EXPECT_TRUE(app::Script::Parse(text, "ui.scn", script, errors));
        std::ostringstream out;
        return app::ScriptRunner({}, 60).Run(script, out, err);
    }
    int clicks = 0;
    std::ostringstream err;
};

TEST_F(ScriptRunnerUiTest, TapAndPressReleaseClickTheNamedButton) {
    // Publishes the click count to scripts as `Test.clicks`; the registration has to stay alive
    // while the script runs.
    platform::StateRegistry::Scoped reg("Test", [this](platform::StateNode& s) { s.Set("clicks", clicks); });
    // A held finger has not clicked yet; the release does.
    EXPECT_EQ(Run("tap Go\nframes 3\nexpect Test.clicks == 1\n"
                  "press Go\nframes 3\nexpect Test.clicks == 1\nrelease Go\nframes 1\nexpect Test.clicks == 2"),
              0)
        << err.str();
}

// The button exists in the canvas, but being inactive it is reported just like a name that is not
// there.
TEST_F(ScriptRunnerUiTest, InactiveElementIsNotATarget) {
    EXPECT_EQ(Run("tap Hidden\nframes 2"), 1);
    EXPECT_EQ(err.str(), "ui.scn:1: no active, touchable UI element named 'Hidden'\n");
}

}  // namespace
