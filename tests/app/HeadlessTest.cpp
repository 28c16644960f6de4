/*
 * Runs small scripts through app::RunHeadless inside the test process and checks the exit status,
 * the printed state and the error text. The Run helper writes the script, prepares a data
 * directory and collects both streams, so a test is mostly a script and its expectations. Statuses
 * seen here are 0 for success, 1 for a failed expect line and 2 for a script with an unknown
 * command. Files go to a temporary directory of the fixture, which GoogleTest builds anew for each
 * test.
 */
#include "app/Headless.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "AppTestSupport.h"
#include "app/Cli.h"
#include "platform/services/Application.h"
#include "platform/services/PreferenceStore.h"
#include "support/PixelCompare.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace {

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// Runs a script through the whole headless path, as `bayside --headless --script` does.
class HeadlessTest : public ::testing::Test {
protected:
    // Sets headless and script whatever the caller passed, but keeps a data directory given.
    // Without one, runs in the same test share dir/data and so its stored preferences.
    RunResult Run(const std::string& script, app::AppOptions o = {}) {
        o.headless = true;
        o.script = dir.Write("s.scn", script);
        if (o.dataDir.empty()) o.dataDir = dir / "data";
        std::string error;
        EXPECT_TRUE(app::PrepareDataDirectory(o, error)) << error;
        std::ostringstream out, err;
        const int status = app::RunHeadless(o, out, err);
        return {status, out.str(), err.str()};
    }
    app_test::TempDir dir;
};

TEST_F(HeadlessTest, RunsTheStartSceneAndPrintsState) {
    // Half a second at the default 60 frames a second is 30 frames.
    RunResult r = Run("wait 0.5\nstate\nexpect frame == 30\nexpect frame > 0\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["frame"], 30);
    EXPECT_FALSE(j["scene"].get<std::string>().empty());
    // Game time may lag behind while the content holds its time scale at 0 on loading frames.
    EXPECT_GT(j["time"].get<double>(), 0.0);
    // The small margin allows for rounding when 30 frame times are added up.
    EXPECT_LE(j["time"].get<double>(), 0.5 + 1e-5);
}

TEST_F(HeadlessTest, BadLineAnywhereStopsBeforeAnyFrameRuns) {
    RunResult r = Run("state\nwait 1\n\n# late typo\nwiat 2\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");  // nothing ran
    EXPECT_EQ(r.err, dir / "s.scn" + ":5: unknown command 'wiat'\n");
}

TEST_F(HeadlessTest, FailedExpectationExitsOneNamingPathExpectedAndActual) {
    RunResult r = Run("frames 2\nexpect frame >= 10\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(":2: expect frame >= 10 failed: actual 2"), std::string::npos) << r.err;
}

TEST_F(HeadlessTest, FrameRateSetsTheFixedFrameTime) {
    app::AppOptions o;
    // At 20 frames a second, 1 s is 20 frames and another 0.5 s brings 30; the default rate would
    // give 60 and 90.
    o.fps = 20;
    RunResult r = Run("wait 1\nexpect frame == 20\nwait 0.5\nexpect frame == 30\n", o);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(HeadlessTest, PrefsOfTheDataDirectoryShowInTheState) {
    {
        // The inner block ends this store before the run opens the same directory.
        platform::PreferenceStore store(dir / "data");
        store.SetInt("TestCoins", 250);
        store.SetFloat("TestRatio", 1.5f);
        store.SetInt("TestZero", 0);
    }
    RunResult r = Run("frames 1\nexpect prefs.TestCoins == 250\nexpect prefs.TestRatio == 1.5\n"
                      "expect prefs.TestZero == 0\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_TRUE(j["prefs"]["TestCoins"].is_number_integer());
    EXPECT_TRUE(j["prefs"]["TestRatio"].is_number_float());
}

TEST_F(HeadlessTest, SameScriptAndSeedGiveTheSameState) {
    const std::string script = "wait 0.3\nteleport 1 2 3\nwait 0.2\nstate\n";
    app::AppOptions a;
    a.seed = 42;
    // Separate directories keep whatever the first run stores out of the second.
    a.dataDir = dir / "a";
    app::AppOptions b = a;
    b.dataDir = dir / "b";
    RunResult first = Run(script, a);
    RunResult second = Run(script, b);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
}

// The privacy dialog's link: a headless run names it on the error stream and hands it to no
// launcher, neither the browser nor one installed before the run.
TEST_F(HeadlessTest, LinksAreNamedNotOpened) {
    std::vector<std::string> launched;
    // The launcher just records its arguments, so a list still empty afterwards shows that no link
    // reached it.
    platform::Application::SetUrlLauncher([&launched](const std::vector<std::string>& argv) {
        launched = argv;
        return true;
    });
    RunResult r = Run("frames 3\ntap PrivacyPolicy\nframes 2\ntap PrivacyPolicyYes\nframes 2\n"
                      "expect dialogs.0 == OpenPrivacyPolicy\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("bayside: headless, link not opened: https://"), std::string::npos) << r.err;
    EXPECT_TRUE(launched.empty());
}

// `bayside --gl es --headless --script S --screenshot F` draws what the desktop path draws:
// the plaza with the player, the city and the HUD after Play.
TEST_F(HeadlessTest, ScreenshotOnOpenGlEsMatchesTheDesktopOne) {
    std::vector<uint8_t> picture[2];
    for (app::GlApi api : {app::GlApi::Core, app::GlApi::Es}) {
        app::AppOptions o;
        o.gl = api;
        o.screenWidth = 640;
        o.screenHeight = 360;
        o.dataDir = dir / (std::string("data-") + app::GlApiName(api));
        o.screenshot = dir / (std::string("shot-") + app::GlApiName(api) + ".png");
        RunResult r = Run("frames 3\ntap Play\nwait 1\n", o);
        ASSERT_EQ(r.status, 0) << r.err;
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(o.screenshot.c_str(), &w, &h, &n, 4);
        ASSERT_NE(data, nullptr) << o.screenshot;
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 360);
        // The index is 0 for Core and 1 for Es. Four channels were asked for, so the copy is 640 *
        // 360 * 4 = 921600 bytes, taken before the image is freed.
        picture[api == app::GlApi::Es].assign(data, data + static_cast<size_t>(w) * h * 4);
        stbi_image_free(data);
    }
    // The loop ends on Es; this puts Core back for tests that follow.
    app::SelectGlApi(app::GlApi::Core);
    const auto diff = testing_support::ComparePixels(picture[0], picture[1], testing_support::kGlApiTolerance);
    EXPECT_EQ(diff.pixelsOver, 0u) << diff.Describe();
}

}  // namespace
