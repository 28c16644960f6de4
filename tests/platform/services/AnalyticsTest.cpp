/*
 * Checks what the analytics log and the bug reporter write to disk and what they keep in memory.
 * Events go to a file with one JSON object per line, reports to numbered JSON files, and both
 * services also hold their records in a list that works without a directory. The tests read the
 * files back with a JSON parser, and provoke write failures with a directory in the file's place
 * or with a simulated full disk. A captured log shows how often the player would be warned.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ServicesTestSupport.h"
#include "platform/services/Analytics.h"
#include "platform/services/BugReporter.h"

namespace {

using nlohmann::json;
using platform::Analytics;
using platform::BugReport;
using platform::BugReporter;
using services_test::DiskFull;
using services_test::LogCapture;
using services_test::ReadFile;
using services_test::TempDir;
using services_test::WriteFile;

// A file that cannot be opened gives an empty list. A last line without a newline is returned too,
// so a torn line would show up in the counts.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Analytics, EachEventIsOneValidJsonLineWithTypedFields) {
    TempDir dir;
    LogCapture log;
    Analytics analytics;
    analytics.CustomEvent("BeforeOpen");  // kept in memory only
    analytics.Open(dir.path());
    analytics.CustomEvent("Started", {{"Starts", 3}, {"Cores", 9600}, {"Ratio", 0.1f}, {"Fast", true}});
    // The raw newlines must be escaped or the record would spread over several lines. The \xff
    // byte is not valid UTF-8, which the JSON library by default refuses to write with an
    // exception.
    analytics.CustomEvent("Tricky \"name\"\n",
                          {{"Text", std::string("line\nbreak \"quoted\" \xff bad utf-8")}});
    analytics.CustomEvent("NoFields");

    const auto lines = Lines(dir / "analytics.jsonl");
    // Three, not four: opening the file does not write the earlier event after the fact.
    ASSERT_EQ(lines.size(), 3u);
    std::vector<json> records;
    for (const auto& line : lines) {
        // Tested before parsing, so a malformed line fails with its text and does not throw.
        ASSERT_TRUE(json::accept(line)) << line;
        records.push_back(json::parse(line));
        EXPECT_TRUE(records.back().contains("time"));
    }
    EXPECT_EQ(records[0]["event"], "Started");
    EXPECT_EQ(records[0]["fields"]["Starts"], 3);
    EXPECT_TRUE(records[0]["fields"]["Cores"].is_number_integer());
    // Widening 0.1f to double gives about 0.1000000015, which would not equal 0.1.
    EXPECT_EQ(records[0]["fields"]["Ratio"], 0.1) << "written as the float's shortest decimal";
    EXPECT_EQ(records[0]["fields"]["Fast"], true);
    EXPECT_EQ(records[1]["event"], "Tricky \"name\"\n");
    EXPECT_TRUE(records[1]["fields"]["Text"].is_string());
    EXPECT_TRUE(records[2]["fields"].is_object());
    EXPECT_TRUE(records[2]["fields"].empty());

    const auto events = analytics.Events();
    // Memory holds "BeforeOpen" as well, so "Started" sits at index 1 here but at 0 in the file.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "BeforeOpen");
    EXPECT_EQ(std::get<int>(events[1].fields.at("Cores")), 9600);
    EXPECT_TRUE(log.messages().empty());

    // A second session appends.
    Analytics next;
    next.Open(dir.path());
    next.CustomEvent("Again");
    // Three lines from the first session plus one.
    EXPECT_EQ(Lines(dir / "analytics.jsonl").size(), 4u);
}

TEST(Analytics, UnwritableFileWarnsOnceAndKeepsRecording) {
    TempDir dir;
    std::filesystem::create_directory(dir / "analytics.jsonl");  // a directory where the file should be
    LogCapture log;
    Analytics analytics;
    analytics.Open(dir.path());
    analytics.CustomEvent("A");
    analytics.CustomEvent("B");
    EXPECT_EQ(analytics.Events().size(), 2u);
    // Both events fail to reach the file, yet only the first failure is reported.
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find((dir / "analytics.jsonl").string()), std::string::npos);
}

// The player hears once that the disk is full: the store warned first, so the analytics file
// failing on the same disk is logged as a plain message.
TEST(Analytics, AfterAnotherServiceWarnedOfStorageOnlyLogsAMessage) {
    TempDir dir;
    std::filesystem::create_directory(dir / "analytics.jsonl");
    LogCapture log;
    platform::Log::StorageWarning("Preferences file prefs.sqlite: cannot store");
    Analytics analytics;
    analytics.Open(dir.path());
    analytics.CustomEvent("A");
    // The single warning is the one raised above by hand; the analytics failure must not add a
    // second.
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("Preferences"), std::string::npos);
    bool logged = false;
    for (const auto& m : log.messages())
        logged |= m.type == platform::LogType::Log && m.message.find("analytics.jsonl") != std::string::npos;
    EXPECT_TRUE(logged);
}

// A disk that fills in the middle of a line leaves no torn line behind: the file stays whole
// lines of JSON and the next event, once there is room, starts a line of its own.
TEST(Analytics, LineCutShortByAFullDiskIsTakenBack) {
    TempDir dir;
    LogCapture log;
    Analytics analytics;
    analytics.Open(dir.path());
    analytics.CustomEvent("First");
    const auto file = dir / "analytics.jsonl";
    {
        // Leaves room for 10 more bytes while the record needs over 200, so the write stops
        // partway. Space returns when the scope closes.
        DiskFull full(std::filesystem::file_size(file) + 10);
        analytics.CustomEvent("CutShort", {{"Text", std::string(200, 'x')}});
    }
    analytics.CustomEvent("Later");
    const auto lines = Lines(file);
    // "First" and "Later" only: the cut record is removed and not written again afterwards.
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) EXPECT_TRUE(json::accept(line)) << line;
    EXPECT_EQ(json::parse(lines[1])["event"], "Later");
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST(BugReporter, WritesNumberedJsonReportsWithFieldsInOrder) {
    TempDir dir;
    LogCapture log;
    BugReporter reporter;
    reporter.Open(dir.path());
    std::filesystem::create_directories(dir / "bugreports");
    // Created after Open, so the 8 expected below can only come from looking at the directory
    // later. Numbering goes on from 7 and does not fill the free numbers 1 to 6.
    WriteFile(dir / "bugreports" / "report-7.json", "{}");  // from an earlier run: never replaced

    BugReport report;
    report.title = "Crash";
    report.description = "Data: trace\n key : value";
    report.fields = {{"Zeta", 1}, {"Alpha", std::string("x")}, {"Mid", 2.5f}, {"Flag", false}};
    const auto first = reporter.Send(report);
    const auto second = reporter.Send(BugReport{"Second", "", {}});

    EXPECT_EQ(first, dir / "bugreports" / "report-8.json");
    EXPECT_EQ(second, dir / "bugreports" / "report-9.json");
    EXPECT_EQ(ReadFile(dir / "bugreports" / "report-7.json"), "{}");

    const std::string text = ReadFile(first);
    ASSERT_TRUE(json::accept(text)) << text;
    // The ordered variant keeps the keys as they stand in the file; plain json sorts them and
    // would put "Alpha" first.
    const auto record = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(record["title"], "Crash");
    EXPECT_EQ(record["description"], report.description);
    std::vector<std::string> order;
    for (const auto& [key, value] : record["fields"].items()) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"Zeta", "Alpha", "Mid", "Flag"}));
    EXPECT_EQ(record["fields"]["Mid"], 2.5);
    EXPECT_EQ(reporter.Reports().size(), 2u);
    EXPECT_TRUE(log.messages().empty());
}

TEST(BugReporter, ReportCutShortByAFullDiskLeavesNoFile) {
    TempDir dir;
    LogCapture log;
    BugReporter reporter;
    reporter.Open(dir.path());
    {
        DiskFull full(64);
        // The 500 character description cannot fit into 64 bytes. An empty path is how Send tells
        // that no file was written.
        EXPECT_TRUE(reporter.Send(BugReport{"Crash", std::string(500, 'x'), {}}).empty());
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir / "bugreports"));
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(reporter.Reports().size(), 1u);  // still in memory
    // The failed report did not use up a number, so the next one still gets 1.
    EXPECT_EQ(reporter.Send(BugReport{"Next", "", {}}), dir / "bugreports" / "report-1.json");
}

TEST(BugReporter, WithoutDataDirectoryKeepsReportsInMemoryOnly) {
    BugReporter reporter;
    // Open was not called, so there is no path to return, but the report is still recorded.
    EXPECT_TRUE(reporter.Send(BugReport{"T", "D", {}}).empty());
    ASSERT_EQ(reporter.Reports().size(), 1u);
    EXPECT_EQ(reporter.Reports()[0].title, "T");
}

}  // namespace
