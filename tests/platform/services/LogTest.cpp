/*
 * Checks that log listeners are called in order of adding, and what happens when one adds, removes
 * or logs from inside its own call. Listeners and the print flag belong to Log as a whole and
 * outlive a test, so the fixture saves, silences and restores them. Listeners write to the shared
 * heard vector, which the tests then compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/Log.h"

namespace {

using platform::Log;
using platform::LogType;

class LogListeners : public ::testing::Test {
  protected:
    void SetUp() override {
        printed = Log::PrintEnabled();
        Log::SetPrintEnabled(false);
    }
    void TearDown() override {
        // A test may have removed a handle already; removing it again just returns false.
        for (auto h : handles) Log::RemoveListener(h);
        Log::SetPrintEnabled(printed);
    }
    Log::Handle Add(Log::Listener listener) {
        handles.push_back(Log::AddListener(std::move(listener)));
        return handles.back();
    }

    bool printed = true;
    std::vector<Log::Handle> handles;
    std::vector<std::string> heard;
};

TEST_F(LogListeners, HearTypeMessageAndTraceInOrderOfAdding) {
    Add([&](const std::string& m, const std::string& t, LogType type) {
        // Calls without a trace pass an empty one, hence the trailing colon in "1:Log:a:".
        heard.push_back("1:" + std::string(platform::LogTypeName(type)) + ":" + m + ":" + t);
    });
    Add([&](const std::string& m, const std::string&, LogType) { heard.push_back("2:" + m); });
    Log::Message("a");
    Log::Warning("b");
    Log::Error("c");
    Log::Exception("d", "at frame 1");
    Log::Assert("e");
    EXPECT_EQ(heard, (std::vector<std::string>{"1:Log:a:", "2:a", "1:Warning:b:", "2:b", "1:Error:c:", "2:c",
                                               "1:Exception:d:at frame 1", "2:d", "1:Assert:e:", "2:e"}));
}

TEST_F(LogListeners, AddedDuringDispatchHearsOnlyLaterMessages) {
    bool added = false;
    Add([&](const std::string& m, const std::string&, LogType) {
        // Without this flag, "second" would add another late listener.
        if (added) return;
        added = true;
        Add([&](const std::string& m2, const std::string&, LogType) { heard.push_back("late:" + m2); });
    });
    Log::Message("first");
    Log::Message("second");
    EXPECT_EQ(heard, std::vector<std::string>{"late:second"});
}

TEST_F(LogListeners, RemovedDuringDispatchIsNotCalledAgain) {
    Log::Handle second = 0;
    // Captures second by reference, because its handle does not exist yet. On "first" this
    // listener runs before the other and removes it, so heard stays empty.
    Add([&](const std::string&, const std::string&, LogType) { Log::RemoveListener(second); });
    second = Add([&](const std::string& m, const std::string&, LogType) { heard.push_back(m); });
    Log::Message("first");
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(Log::RemoveListener(second));
}

TEST_F(LogListeners, ListenerMayLogAndHearsItsOwnMessage) {
    // A bug-report hook logs what it sends; it must not deadlock and must be able to ignore it.
    Add([&](const std::string& m, const std::string&, LogType type) {
        heard.push_back(m);
        // The type check ends the recursion: the nested message has type Log, so it is not
        // reported again.
        if (type == LogType::Error) Log::Message("reported: " + m);
    });
    Log::Error("boom");
    EXPECT_EQ(heard, (std::vector<std::string>{"boom", "reported: boom"}));
}

}  // namespace
