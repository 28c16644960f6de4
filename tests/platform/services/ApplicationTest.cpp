/*
 * Checks which links may be opened and how they reach the launcher, where the data directory lies,
 * and how processor settings are parsed and overridden. Link tests either replace the launcher
 * with a recorder of its arguments or put a small script named xdg-open on PATH and run the real
 * one. Launcher, environment and processor override are state of the whole process, so the
 * fixtures and tests here put them back when they end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "ServicesTestSupport.h"
#include "platform/services/Application.h"
#include "platform/services/Device.h"

namespace {

using platform::Application;
using platform::Device;
using services_test::LogCapture;
using services_test::ReadFile;
using services_test::TempDir;
using services_test::WriteFile;

// Captures launches instead of starting anything.
class OpenUrl : public ::testing::Test {
  protected:
    void SetUp() override {
        Application::SetUrlLauncher([this](const std::vector<std::string>& argv) {
            launches.push_back(argv);
            return true;
        });
    }
    // The launcher captures this, so it has to be removed before the fixture is destroyed.
    void TearDown() override { Application::SetUrlLauncher({}); }

    LogCapture log;
    std::vector<std::vector<std::string>> launches;
};

class OpenUrlRefused : public OpenUrl, public ::testing::WithParamInterface<const char*> {};

TEST_P(OpenUrlRefused, WithOneWarningAndNoLaunch) {
    EXPECT_FALSE(Application::OpenURL(GetParam()));
    EXPECT_TRUE(launches.empty());
    // Exactly one warning for each refused link, so a bad link neither fails silently nor floods
    // the log.
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("OpenURL refused"), std::string::npos) << log.warnings()[0];
}

// Each string breaks a rule: a scheme other than http or https, a missing host or one starting
// with a dash, characters with a meaning to a shell, spaces, control or non-ASCII characters, a
// user part before the host, a port above 65535, or a percent sign without two hex digits.
INSTANTIATE_TEST_SUITE_P(
    Links, OpenUrlRefused,
    ::testing::Values("file:///etc/passwd", "javascript:alert(1)", "JavaScript://example.com/%0aalert(1)",
                      "data:text/html,<script>x</script>", "ftp://example.com/x", "example.com", "",
                      "http://", "http:example.com", "https:///path", "http://-oProxy=evil/",
                      "https://example.com/$(reboot)", "https://example.com/`id`",
                      "https://example.com/a;rm -rf ~", "https://example.com/a|sh", "https://example.com/a'b",
                      "https://example.com/a\"b", "https://example.com/a b",
                      "https://example.com/a\nfile:///etc/passwd", "https://example.com/\xc3\xa9",
                      "https://trusted.example@evil.example/", "https://example.com:99999/",
                      "https://example.com/%zz", " https://example.com/"));

TEST_F(OpenUrl, PassesAnHttpLinkAsOneArgument) {
    // These stay allowed: query characters such as & and parentheses, a scheme in capitals, a port
    // and an IPv6 host.
    const std::vector<std::string> links{"https://example.com/store?id=12&ref=game(1)#top",
                                         "HTTP://Example.COM:8080/a/b", "http://[::1]/"};
    for (const auto& link : links) EXPECT_TRUE(Application::OpenURL(link)) << link;
    ASSERT_EQ(launches.size(), links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        // The link is passed on unchanged, capitals included, as a single argument.
        EXPECT_EQ(launches[i], (std::vector<std::string>{"xdg-open", links[i]}));
    }
    EXPECT_TRUE(log.messages().empty());
}

// The real launcher, with a stand-in xdg-open first on PATH that records its arguments.
class RealLaunch : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        // getenv returns null for an unset variable, and a std::string must not be built from
        // null.
        savedPath = path ? path : "";
        ::setenv("PATH", dir.path().c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", savedPath.c_str(), 1); }

    TempDir dir;
    LogCapture log;
    std::string savedPath;
};

TEST_F(RealLaunch, StartsXdgOpenWithTheUrlAsItsOnlyArgument) {
    const auto out = dir / "args.txt";
    const auto script = dir / "xdg-open";
    // PATH holds only the test directory, so the script names /bin/mv in full. It writes to a .tmp
    // file and renames it, so once args.txt exists its content is complete.
    WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out.string() + ".tmp'\n/bin/mv '" +
                          out.string() + ".tmp' '" + out.string() + "'\n");
    ::chmod(script.c_str(), 0755);

    const std::string url = "https://example.com/a?x=1&y=(2)*3";
    ASSERT_TRUE(Application::OpenURL(url));
    // The launcher is detached; wait for it to finish writing.
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i) {
        // Up to 200 waits of 50 ms, so the test gives up after about 10 seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The first line is the argument count, the second the link itself; a link split or expanded
    // by a shell would change one of them.
    EXPECT_EQ(ReadFile(out), "1\n" + url + "\n");
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(RealLaunch, MissingLauncherIsReported) {
    // No script is written here, so the directory on PATH is empty and xdg-open cannot be found.
    EXPECT_FALSE(Application::OpenURL("https://example.com/"));
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("xdg-open"), std::string::npos) << log.warnings()[0];
}

// Sets or unsets an environment variable for one scope.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string because the pointer from getenv may become invalid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An empty optional means the variable was not set before, so it is removed again and not left
    // as an empty string.
    ~EnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Application, DefaultDataDirectoryFollowsXdgRules) {
    // Lives to the end of the test, around the inner scopes that change XDG_DATA_HOME.
    EnvVar home("HOME", "/home/player");
    {
        EnvVar xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(Application::DefaultDataDirectory("someapp"), "/data/xdg/someapp");
    }
    {
        EnvVar xdg("XDG_DATA_HOME", "relative/dir");  // invalid by the rules: ignored
        EXPECT_EQ(Application::DefaultDataDirectory("someapp"), "/home/player/.local/share/someapp");
    }
    {
        EnvVar xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(Application::DefaultDataDirectory("someapp"), "/home/player/.local/share/someapp");
    }
    // The name has to be a single path component: an empty one, one with a slash or ".." would
    // lead to some other directory.
    for (const char* bad : {"", "a/b", ".."}) {
        EXPECT_THROW(Application::DefaultDataDirectory(bad), std::invalid_argument) << bad;
    }
}

TEST(Device, ProcessorSettingParsesOnlyCountTimesMhz) {
    const auto parsed = Device::ParseProcessor("8x2400");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->count, 8);
    EXPECT_EQ(parsed->mhz, 2400);
    // Both numbers must be present, positive and fit an int, joined by a lowercase x with nothing
    // before, between or after. 99999999999 is too large for 32 bits.
    for (const char* bad : {"", "8", "x2400", "8x", "0x2400", "8x0", "-2x100", "8x2400x1", "8X2400",
                            "8 x2400", "99999999999x1"}) {
        EXPECT_FALSE(Device::ParseProcessor(bad)) << bad;
    }
}

TEST(Device, ProcessorOverrideReplacesTheMachinesValuesUntilReset) {
    // Read before the override, as the values that ResetProcessor has to bring back.
    const auto machine = Device::DetectProcessor();
    EXPECT_GE(machine.count, 1);
    Device::SetProcessor(2, 1500);
    EXPECT_EQ(Device::ProcessorCount(), 2);
    EXPECT_EQ(Device::ProcessorFrequencyMHz(), 1500);
    Device::ResetProcessor();
    EXPECT_EQ(Device::ProcessorCount(), machine.count);
    EXPECT_EQ(Device::ProcessorFrequencyMHz(), machine.mhz);
}

}  // namespace
