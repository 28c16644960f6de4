/*
 * Checks how arguments and environment variables become a CommandLine, and how refused input is
 * reported. Good input goes through Parse, which expects success and hands back the result; bad
 * input calls app::ParseCommandLine directly and looks for a telling word in the error text. The
 * last test turns to the data directory, which app::PrepareDataDirectory picks and creates. Tests
 * that touch the environment restore or clear it before they end, since the whole process shares
 * it.
 */
#include "app/Cli.h"

#include <gtest/gtest.h>

#include "AppTestSupport.h"

namespace {

using app::CommandLine;
using app::RunMode;

// EXPECT_TRUE rather than ASSERT_TRUE, which needs a function returning void. After a failure the
// test goes on with whatever was filled in, and the error text is printed.
CommandLine Parse(std::vector<std::string> args) {
    CommandLine cl;
    std::string error;
    EXPECT_TRUE(app::ParseCommandLine(args, cl, error)) << error;
    return cl;
}

// The remote config is a real file because a missing one is refused, as the table below shows. The
// seed is the largest unsigned 32-bit value, and --fps=30 covers the form with an equals sign.
TEST(Cli, CommonFlagsFillTheOptions) {
    app_test::TempDir dir;
    const std::string remote = dir.Write("remote.json", "{}");
    CommandLine cl = Parse({"--headless", "--script", "a.scn", "--data-dir", "/tmp/d", "--remote-config", remote,
                            "--seed", "4294967295", "--screen", "1920x1080", "--cpu", "4x1800", "--ads", "skipped",
                            "--fps=30", "--screenshot", "out.png"});
    EXPECT_EQ(cl.mode, RunMode::Headless);
    const app::AppOptions& o = cl.options;
    EXPECT_EQ(o.script, "a.scn");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.remoteConfig, remote);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.screenWidth, 1920);
    EXPECT_EQ(o.screenHeight, 1080);
    EXPECT_EQ(o.cpuCount, 4);
    EXPECT_EQ(o.cpuMhz, 1800);
    EXPECT_EQ(o.ads, "skipped");
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.screenshot, "out.png");
    // Without --headless the same script plays in the window.
    CommandLine watched = Parse({"--script", "a.scn"});
    EXPECT_EQ(watched.mode, RunMode::Window);
    EXPECT_EQ(watched.options.script, "a.scn");
}

TEST(Cli, ModesAndPrefsWords) {
    EXPECT_EQ(Parse({}).mode, RunMode::Window);
    EXPECT_EQ(Parse({"--seed", "3"}).options.seed, 3u);
    EXPECT_EQ(Parse({"--help"}).mode, RunMode::Help);
    EXPECT_EQ(Parse({"--headless", "-h"}).mode, RunMode::Help);  // help needs no --script

    // Flags may sit on either side of "prefs"; a negative value is a value, not a flag.
    CommandLine cl = Parse({"--data-dir", "/tmp/x", "prefs", "set", "Coins", "-5"});
    EXPECT_EQ(cl.mode, RunMode::Prefs);
    // prefsArgs holds the words after prefs, without that word itself and without the flags.
    EXPECT_EQ(cl.prefsArgs, (std::vector<std::string>{"set", "Coins", "-5"}));
    cl = Parse({"prefs", "get", "Coins", "--data-dir=/tmp/y"});
    EXPECT_EQ(cl.prefsArgs, (std::vector<std::string>{"get", "Coins"}));
    EXPECT_EQ(cl.options.dataDir, "/tmp/y");
    // Here the dash is followed by a point, not a digit, and still starts a value.
    EXPECT_EQ(Parse({"prefs", "set", "Ratio", "-.5"}).prefsArgs.back(), "-.5");
}

struct BadFlag {
    std::vector<std::string> args;
    std::string mentions;  // the error must name this
};

class CliBadFlag : public ::testing::TestWithParam<BadFlag> {};

// Refusal alone is not enough: the text looked for ties it to its cause, so a row refused over
// some other flag does not pass.
TEST_P(CliBadFlag, IsRefusedNamingIt) {
    CommandLine cl;
    std::string error;
    EXPECT_FALSE(app::ParseCommandLine(GetParam().args, cl, error));
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// Several rows sit one past a limit: 4294967296 is 2^32, 1025 follows 1024, and 100001 follows
// 100000. 46341 squared is 2147488281, just over the largest signed 32-bit number, and that row
// asks for the count's range so that a wrapped product cannot slip by.
INSTANTIATE_TEST_SUITE_P(
    Table, CliBadFlag,
    ::testing::Values(BadFlag{{"--frobnicate"}, "--frobnicate"}, BadFlag{{"--seed"}, "--seed needs a value"},
                      BadFlag{{"--seed", "-1"}, "--seed"}, BadFlag{{"--seed", "4294967296"}, "--seed"},
                      BadFlag{{"--seed", "12abc"}, "12abc"}, BadFlag{{"--screen", "1280"}, "--screen"},
                      BadFlag{{"--screen", "0x720"}, "--screen"}, BadFlag{{"--screen", "1280x720x3"}, "--screen"},
                      BadFlag{{"--cpu", "4"}, "--cpu"}, BadFlag{{"--cpu", "0x1800"}, "--cpu"},
                      BadFlag{{"--cpu", "46341x46341"}, "from 1 to 1024"}, BadFlag{{"--cpu", "1025x1000"}, "--cpu"},
                      BadFlag{{"--cpu", "4x100001"}, "100000"},
                      BadFlag{{"--remote-config", "/tmp"}, "--remote-config: is a directory"},
                      BadFlag{{"--remote-config", "/dev/null"}, "--remote-config: is not a regular file"},
                      BadFlag{{"--headless", "--script", "/tmp"}, "--script: is a directory"},
                      BadFlag{{"--screenshot", "/tmp"}, "--screenshot: is a directory"},
                      BadFlag{{"--ads", "maybe"}, "maybe"}, BadFlag{{"--fps", "0"}, "--fps"},
                      BadFlag{{"--fps", "1001"}, "--fps"}, BadFlag{{"--fps", "60.5"}, "--fps"},
                      BadFlag{{"--remote-config", "/nonexistent/remote.json"}, "--remote-config"},
                      BadFlag{{"--headless"}, "--script"},
                      BadFlag{{"--headless=yes", "--script", "a"}, "--headless"},
                      BadFlag{{"play"}, "'play'"}, BadFlag{{"prefs", "list", "--headless"}, "prefs"},
                      BadFlag{{"--data-dir", ""}, "--data-dir"}, BadFlag{{"--gl", "gles"}, "--gl"},
                      BadFlag{{"--gl"}, "--gl needs a value"}));

// --gl picks the OpenGL; BAYSIDE_GL sets the default, which the flag overrides; a bad value
// in the environment is refused like a bad flag.
TEST(Cli, GlComesFromTheFlagElseTheEnvironment) {
    // Cleared first, so a value from the caller's shell does not decide the default.
    unsetenv("BAYSIDE_GL");
    EXPECT_EQ(Parse({}).options.gl, app::GlApi::Core);
    EXPECT_EQ(Parse({"--gl", "es"}).options.gl, app::GlApi::Es);
    setenv("BAYSIDE_GL", "es", 1);
    EXPECT_EQ(Parse({}).options.gl, app::GlApi::Es);
    EXPECT_EQ(Parse({"--gl=core"}).options.gl, app::GlApi::Core);
    setenv("BAYSIDE_GL", "vulkan", 1);
    CommandLine cl;
    std::string error;
    EXPECT_FALSE(app::ParseCommandLine({}, cl, error));
    EXPECT_NE(error.find("BAYSIDE_GL"), std::string::npos) << error;
    // Left at vulkan, it would make later calls of Parse in this process fail unless they pass
    // --gl.
    unsetenv("BAYSIDE_GL");
}

TEST(Cli, DataDirectoryDefaultsToXdgAndIsCreated) {
    app_test::TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    app::AppOptions o;
    std::string error;
    // EXPECT, not ASSERT: an early return would skip the lines that put XDG_DATA_HOME back.
    EXPECT_TRUE(app::PrepareDataDirectory(o, error)) << error;
    EXPECT_EQ(o.dataDir, dir / "bayside");
    EXPECT_TRUE(std::filesystem::is_directory(o.dataDir));
    // An unset variable is not the same as an empty one, so the two cases are restored in
    // different ways.
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");

    // A path under a regular file cannot be created: the message names it.
    const std::string file = dir.Write("plain", "x");
    o.dataDir = file + "/sub";
    EXPECT_FALSE(app::PrepareDataDirectory(o, error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
}

}  // namespace
