#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "../core/CoreFixture.h"
#include "missions/CompleteMissions.h"
#include "platform/input/Input.h"
#include "platform/services/BugReporter.h"

namespace {

namespace fs = std::filesystem;
using platform::Analytics;
using platform::BugReporter;
using platform::Log;

class BugReportFixture : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        dir = fs::temp_directory_path() / ("bayside-bugreport-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        BugReporter::Instance().ClearReports();
        BugReporter::Instance().Open(dir);
    }
    void TearDown() override {
        BugReporter::Instance().Close();
        BugReporter::Instance().ClearReports();
        fs::remove_all(dir);
        CoreFixture::TearDown();
    }
    int EventCount(const std::string& name) {
        int n = 0;
        for (const auto& e : Analytics::Instance().Events()) n += e.name == name;
        return n;
    }
    std::vector<fs::path> Files() {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir / BugReporter::Folder, ec)) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir;
};

TEST_F(BugReportFixture, OnlyTheFirstErrorOfASceneOpensTheDialog) {
    GUIControls& h = StartPlaying();
    Log::Warning("a warning");
    Log::Message("a message");
    Frames(1);
    EXPECT_FALSE(h.BugReport->activeSelf());
    EXPECT_FALSE(h.DidSendReport);

    Log::Error("first error");
    EXPECT_TRUE(h.BugReport->activeSelf());
    EXPECT_EQ(GUIControls::TimeScale, 0);
    EXPECT_EQ(h.BugReportError, "first error");
    Log::Exception("second error", "trace");
    EXPECT_EQ(h.BugReportError, "first error");

    // The snapshot, in its order, and the message built from it.
    const std::vector<std::string> keys = {"CompletingMission", "CurrentMission", "CompletingRifleMissions",
                                           "WeaponInt", "CameraLoc", "CameraRotation", "CameraTargetObject",
                                           "CarScale", "CrimeLevel", "IsAiming"};
    ASSERT_EQ(h.BugReportFields.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(h.BugReportFields[i].first, keys[i]);
    EXPECT_EQ(h.BugReportMessage.rfind("Data: \n CompletingMission : False\n CurrentMission : 0\n", 0), 0u)
        << h.BugReportMessage;
    EXPECT_NE(h.BugReportMessage.find("\n IsAiming : False"), std::string::npos);
    EXPECT_TRUE(Files().empty());  // nothing written until the player agrees
}

TEST_F(BugReportFixture, SendingWritesTheReportWithTheInputBeforeItAndRestarts) {
    GUIControls& h = StartPlaying();
    const int64_t framesBefore = platform::Time::frameCount();
    platform::Input::FeedTouchDown(5, {100, 200});
    Frames(3);
    platform::Input::FeedTouchMove(5, {150, 210});
    Frames(2);
    platform::Input::FeedTouchUp(5);
    platform::Input::FeedKey("left shift", true);
    Frames(1);
    CompleteMissions::MissionsCompleting = true;
    Log::Error("broken thing");
    h.BugReportYes->Press();
    EXPECT_FALSE(CompleteMissions::MissionsCompleting);
    EXPECT_TRUE(h.Loading->activeSelf());
    EXPECT_EQ(EventCount("BugReport"), 1);
    ASSERT_EQ(BugReporter::Instance().Reports().size(), 1u);

    const auto files = Files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].filename(), "report-1.json");
    EXPECT_EQ(files[1].filename(), "report-1.script");
    std::stringstream json, script;
    json << std::ifstream(files[0]).rdbuf();
    script << std::ifstream(files[1]).rdbuf();
    EXPECT_NE(json.str().find("\"script\": \"report-1.script\""), std::string::npos);
    EXPECT_NE(json.str().find("\"CameraTargetObject\""), std::string::npos);
    const std::string s = script.str();
    // The run is younger than a minute: the script waits as long as the run did before the first touch.
    EXPECT_NE(s.find("THIS_FILE\nframes " + std::to_string(framesBefore) +
                     "\ntouch down 5 100.0 200.0\nframes 3\ntouch move 5 150.0 210.0\nframes 2\ntouch up 5\n"
                     "key down left shift\n"),
              std::string::npos)
        << s;
    // What is still held is let go at the end.
    EXPECT_NE(s.find("key up left shift\n"), std::string::npos) << s;

    // The restart waits 1.5 s of real time with the game stopped.
    Seconds(1.0f);
    EXPECT_TRUE(hub().DidSendReport);
    Seconds(1.0f);
    EXPECT_FALSE(hub().DidSendReport);
    EXPECT_FALSE(hub().BugReport->activeSelf());
}

TEST_F(BugReportFixture, DecliningWritesAndSendsNothingAndRestartsAtOnce) {
    GUIControls& h = StartPlaying();
    Log::Error("declined");
    h.BugReportX->Press();
    Frames(1);
    EXPECT_EQ(EventCount("BugReport"), 0);
    EXPECT_TRUE(BugReporter::Instance().Reports().empty());
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(hub().DidSendReport);
}

// Each scene start registers one log hook and its end removes it: after reloads an error makes
// one report, from the live hub only.
TEST_F(BugReportFixture, AReloadLeavesExactlyOneHook) {
    StartPlaying();
    Reload();
    GUIControls& h = Reload();
    Log::Error("after reloads");
    EXPECT_TRUE(h.BugReport->activeSelf());
    h.OnBugReportYesClick();
    EXPECT_EQ(EventCount("BugReport"), 1);
    EXPECT_EQ(BugReporter::Instance().Reports().size(), 1u);
}

// A disabled hub hears no errors and an enabled one exactly once; a destroyed hub leaves no
// handler behind to be called on freed memory.
TEST_F(BugReportFixture, TheHookGoesWithTheHubsDisableAndDestruction) {
    GUIControls& h = StartPlaying();
    h.SetEnabled(false);
    Log::Error("while disabled");
    EXPECT_FALSE(h.DidSendReport);
    EXPECT_FALSE(h.BugReport->activeSelf());
    h.SetEnabled(true);
    Log::Error("enabled again");
    EXPECT_TRUE(h.BugReport->activeSelf());
    EXPECT_EQ(h.BugReportError, "enabled again");
    h.OnBugReportYesClick();
    EXPECT_EQ(BugReporter::Instance().Reports().size(), 1u);

    scene().DestroyImmediate(&h.gameObject());
    Log::Error("no hub");
    Frames(1);
    EXPECT_EQ(BugReporter::Instance().Reports().size(), 1u);
    EXPECT_EQ(EventCount("BugReport"), 1);
}

// The older part of the input falls out of the report: only the last 60 s are kept, and a finger
// pressed before that span is pressed again at its first kept move.
TEST_F(BugReportFixture, TheScriptHoldsOnlyTheLastMinute) {
    GUIControls& h = StartPlaying();
    platform::Input::FeedTouchDown(7, {10, 10});
    Frames(1);
    platform::Input::FeedTouchDown(8, {20, 20});
    Seconds(61, 0.5f);
    platform::Input::FeedTouchMove(8, {30, 30});
    Frames(1);
    Log::Error("late");
    const std::string& s = h.BugReportScript;
    EXPECT_EQ(s.find("touch down 7"), std::string::npos) << s;
    EXPECT_NE(s.find("touch down 8 30.0 30.0\ntouch move 8 30.0 30.0\n"), std::string::npos) << s;
    EXPECT_NE(s.find("touch up 8\n"), std::string::npos) << s;
}

}  // namespace
