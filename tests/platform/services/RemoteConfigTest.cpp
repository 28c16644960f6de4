/*
 * Checks how a JSON file of integer settings is laid over the defaults that callers pass to
 * GetInt. A missing file is silent, a file that is not a JSON object gives one warning and no
 * values, and a readable file with bad values loses only those keys, again with one warning. Load
 * answers for the file as a whole, so it returns true even when single keys were refused.
 */
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "platform/services/RemoteConfig.h"

namespace {

using platform::RemoteConfig;
using services_test::LogCapture;
using services_test::TempDir;
using services_test::WriteFile;

TEST(RemoteConfig, MissingFileKeepsDefaultsSilently) {
    TempDir dir;
    LogCapture log;
    RemoteConfig config;
    // The result is false, just as for a broken file; only the silent log tells the two apart.
    EXPECT_FALSE(config.Load(dir / "remote.json"));
    EXPECT_EQ(config.GetInt("RetryDelay", 150), 150);
    EXPECT_TRUE(log.messages().empty());
}

TEST(RemoteConfig, FileValuesOverrideDefaults) {
    TempDir dir;
    LogCapture log;
    // 3.0 has no fraction and is read as 3, whereas the 1.5 in a later test is refused.
    WriteFile(dir / "remote.json", R"({"ShowBanner": 1, "RetryDelay": 90, "MinWidth": -5, "Whole": 3.0})");
    RemoteConfig config;
    EXPECT_TRUE(config.Load(dir / "remote.json"));
    EXPECT_EQ(config.GetInt("ShowBanner", 0), 1);
    EXPECT_EQ(config.GetInt("RetryDelay", 150), 90);
    EXPECT_EQ(config.GetInt("MinWidth", 1000), -5);
    EXPECT_EQ(config.GetInt("Whole", 0), 3);
    EXPECT_EQ(config.GetInt("Absent", 1), 1) << "absent keys keep their defaults";
    EXPECT_TRUE(log.messages().empty());

    // A later load replaces everything, even when the new file is missing.
    EXPECT_FALSE(config.Load(dir / "gone.json"));
    // ShowBanner was 1 after the first load; the caller's default 0 shows that nothing of it
    // remains.
    EXPECT_EQ(config.GetInt("ShowBanner", 0), 0);
}

struct BadFile {
    const char* name;
    const char* content;
};

class RemoteConfigBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(RemoteConfigBadFile, GivesOneWarningNamingTheFileAndAllDefaults) {
    TempDir dir;
    const auto file = dir / "remote.json";
    WriteFile(file, GetParam().content);
    LogCapture log;
    RemoteConfig config;
    config.SetInt("ShowBanner", 7);  // an earlier value must not survive a bad load either
    EXPECT_FALSE(config.Load(file));
    ASSERT_EQ(log.messages().size(), 1u);
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find(file.string()), std::string::npos) << log.warnings()[0];
    EXPECT_EQ(config.GetInt("ShowBanner", 0), 0);
}

// An empty file is bad, unlike a missing one, and so is valid JSON with an array at the top, which
// has no keys to look up.
INSTANTIATE_TEST_SUITE_P(Cases, RemoteConfigBadFile,
                         ::testing::Values(BadFile{"Truncated", R"({"ShowBanner": 1,)"},
                                           BadFile{"NotJson", "ShowBanner=1"}, BadFile{"Empty", ""},
                                           BadFile{"ArrayAtTop", "[1, 2]"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteConfig, BadValuesGiveOneWarningNamingFileAndKeysAndGoodKeysStillApply) {
    TempDir dir;
    const auto file = dir / "remote.json";
    // Huge is valid JSON but above the int maximum of 2147483647. True is not taken as 1, null is
    // not taken as 0, and 1.5 is not rounded.
    WriteFile(file, R"({"ShowBanner": "yes", "RetryDelay": 1.5, "Good": 3, "Huge": 99999999999,
                        "Flag": true, "Nested": {"a": 1}, "Nothing": null})");
    LogCapture log;
    RemoteConfig config;
    EXPECT_TRUE(config.Load(file));
    EXPECT_EQ(config.GetInt("Good", 0), 3);
    for (const char* key : {"ShowBanner", "RetryDelay", "Huge", "Flag", "Nested", "Nothing"}) {
        EXPECT_EQ(config.GetInt(key, -1), -1) << key;
    }
    ASSERT_EQ(log.messages().size(), 1u);
    // Throws if the single message was not a warning, where an index would read past the end.
    const std::string warning = log.warnings().at(0);
    EXPECT_NE(warning.find(file.string()), std::string::npos) << warning;
    // The quotes are part of the search text, so each key must appear as a quoted name in the one
    // shared warning.
    for (const char* key :
         {"\"ShowBanner\"", "\"RetryDelay\"", "\"Huge\"", "\"Flag\"", "\"Nested\"", "\"Nothing\""}) {
        EXPECT_NE(warning.find(key), std::string::npos) << key << " missing from: " << warning;
    }
    EXPECT_EQ(warning.find("\"Good\""), std::string::npos) << warning;
}

TEST(RemoteConfig, NumbersBeyondRangeAreBadValuesNotAnEnd) {
    TempDir dir;
    const auto file = dir / "remote.json";
    // The largest double is about 1.8e308, so 1e400 has no finite value. Good must still load,
    // though such numbers stand before it, after it, inside an object and under an empty key.
    WriteFile(file, R"({"Big": 1e400, "Good": 3, "Small": -2E+999, "Nested": {"x": 1e999}, "": 1e400})");
    LogCapture log;
    RemoteConfig config;
    EXPECT_TRUE(config.Load(file));
    EXPECT_EQ(config.GetInt("Good", 0), 3);
    for (const char* key : {"Big", "Small", "Nested", ""}) EXPECT_EQ(config.GetInt(key, -1), -1) << key;
    ASSERT_EQ(log.messages().size(), 1u);
    const std::string warning = log.warnings().at(0);
    EXPECT_NE(warning.find(file.string()), std::string::npos) << warning;
    // The warning repeats the number as the file wrote it and names even the empty key, as "".
    for (const char* key : {"\"Big\" is a number beyond range (1e400)", "\"Small\"", "\"Nested\"", "\"\" is"})
        EXPECT_NE(warning.find(key), std::string::npos) << key << " missing from: " << warning;
    // The warning must use its own wording and not pass on a parser's exception text.
    EXPECT_EQ(warning.find("json.exception"), std::string::npos) << warning;
}

}  // namespace
