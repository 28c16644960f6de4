/*
 * Runs the `prefs` command in process through app::RunPrefsTool and checks its exit status, the
 * text on its two output streams and what ends up in the PreferenceStore. A Tool wraps one store
 * and keeps the text of its last call. The table of values is written through one store and read
 * back through a second on the same directory, so it covers persistence as well as parsing. The
 * other tests work on a store in memory.
 */
#include "app/PrefsTool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "AppTestSupport.h"
#include "platform/services/PreferenceStore.h"

namespace {

// Holds the store by reference, so the store must outlive it. Each call replaces `out` and `err`,
// so check them before the next call.
struct Tool {
    explicit Tool(platform::PreferenceStore& s) : store(s) {}
    platform::PreferenceStore& store;
    std::string out, err;
    int operator()(std::vector<std::string> args) {
        std::ostringstream o, e;
        const int status = app::RunPrefsTool(args, store, o, e);
        out = o.str();
        err = e.str();
        return status;
    }
};

struct ValueCase {
    std::string text;
    bool isFloat;
    double value;
    std::string printed;  // what `get` prints back
};

class PrefsRoundTrip : public ::testing::TestWithParam<ValueCase> {};

TEST_P(PrefsRoundTrip, SetStoresTheKindAndGetPrintsIt) {
    const ValueCase& c = GetParam();
    app_test::TempDir dir;
    {
        // The inner block destroys this store before the directory is opened again, so the second
        // one can only learn the value from what was saved there.
        platform::PreferenceStore store(dir.path());
        Tool tool{store};
        ASSERT_EQ(tool({"set", "Key", c.text}), 0) << tool.err;
    }
    platform::PreferenceStore reopened(dir.path());  // durable across processes
    auto keys = reopened.Keys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].kind == platform::PreferenceKind::Float, c.isFloat);
    if (c.isFloat)
        EXPECT_FLOAT_EQ(keys[0].floatValue, static_cast<float>(c.value));
    else
        EXPECT_EQ(keys[0].intValue, static_cast<int>(c.value));
    Tool tool{reopened};
    ASSERT_EQ(tool({"get", "Key"}), 0);
    EXPECT_EQ(tool.out, c.printed + "\n");
    // What get prints sets the same kind again.
    ASSERT_EQ(tool({"set", "Key", c.printed}), 0);
    // `1e3` comes back as `1000.0`; the `.0` keeps it a Float, where plain digits would turn the
    // key into an Int.
    EXPECT_EQ(reopened.Keys()[0].kind, keys[0].kind);
}

// A dot or an exponent makes the value a Float, even when it is whole; digits with an optional
// sign make an Int.
INSTANTIATE_TEST_SUITE_P(Table, PrefsRoundTrip,
                         ::testing::Values(ValueCase{"42", false, 42, "42"}, ValueCase{"-7", false, -7, "-7"},
                                           ValueCase{"+3", false, 3, "3"}, ValueCase{"0", false, 0, "0"},
                                           ValueCase{"2147483647", false, 2147483647, "2147483647"},
                                           ValueCase{"1.5", true, 1.5, "1.5"}, ValueCase{"2.0", true, 2, "2.0"},
                                           ValueCase{"2.", true, 2, "2.0"}, ValueCase{"-.25", true, -0.25, "-0.25"},
                                           ValueCase{"1e3", true, 1000, "1000.0"},
                                           ValueCase{"0.1", true, 0.1, "0.1"},
                                           ValueCase{"3E-2", true, 0.03, "0.03"},
                                           ValueCase{"1e20", true, 1e20, "1e+20"}));

TEST(PrefsTool, ListResetAndUnsetKeys) {
    platform::PreferenceStore store;  // in memory
    Tool tool{store};
    store.SetInt("b", 2);
    store.SetFloat("a", 0.5f);
    store.SetInt("c", 0);
    ASSERT_EQ(tool({"list"}), 0);
    // The keys went in as b, a, c, so this also pins the sorted order.
    EXPECT_EQ(tool.out, "a 0.5\nb 2\nc 0\n");

    // An unset key is no error: the status stays 0 and stdout gets a usable 0, while the notice
    // goes to stderr.
    ASSERT_EQ(tool({"get", "missing"}), 0);
    EXPECT_EQ(tool.out, "0\n");
    EXPECT_NE(tool.err.find("'missing' is not set"), std::string::npos);

    ASSERT_EQ(tool({"reset"}), 0);
    ASSERT_EQ(tool({"list"}), 0);
    EXPECT_EQ(tool.out, "");
}

TEST(PrefsTool, BadCommandsAndValuesExitTwoAndStoreNothing) {
    platform::PreferenceStore store;
    Tool tool{store};
    const std::vector<std::vector<std::string>> bad = {
        {},          {"lst"},          {"get"},          {"get", "a", "b"},     {"set", "k"},
        {"set", "k", "abc"},           {"set", "k", "1.5x"}, {"set", "k", "0x10"}, {"set", "k", "99999999999"},
        {"set", "k", "1e999"},         {"set", "k", "inf"},  {"set", "k", "nan"},  {"set", "", "1"},
        {"list", "x"}, {"reset", "now"}, {"set", "k", ""},    {"set", "k", "."},    {"set", "k", "1e"},
        // Keys `list` could not print unambiguously.
        {"set", "two words", "1"}, {"set", "line\nbreak", "1"}, {"set", "tab\t", "1"}, {"set", "bell\a", "1"},
        {"set", "caf\xc3\xa9", "1"}, {"set", " ", "1"}};
    for (const auto& args : bad) {
        EXPECT_EQ(tool(args), 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_NE(tool.err.find("usage: bayside prefs"), std::string::npos);
    }
    EXPECT_TRUE(store.Keys().empty());
    // The comma operator runs the command first and then yields `tool.err`, so the search sees
    // this call's message.
    EXPECT_NE((tool({"set", "k", "99999999999"}), tool.err).find("out of integer range"), std::string::npos);
    EXPECT_NE((tool({"set", "a\nb", "1"}), tool.err).find("without spaces (got a byte 0x0a)"), std::string::npos);
    EXPECT_EQ(tool({"set", "Odd_Key-1.x", "1"}), 0);
}

}  // namespace
