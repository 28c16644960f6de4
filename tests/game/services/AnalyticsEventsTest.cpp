#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

#include "../core/CoreFixture.h"
#include "missions/CompleteMissions.h"
#include "platform/physics/Collider.h"

// Each game event reaches the analytics log in the data directory with its values, as the
// game sends it: the whole value set of its event, the latest value under its key.
namespace {

namespace fs = std::filesystem;
using platform::Analytics;

using Fields = std::vector<std::pair<std::string, int>>;

struct EventCase {
    const char* event;
    std::function<void(platform::PreferenceStore&)> before;  // stored values the start-up reads
    std::function<void(GUIControls&)> trigger;                 // after the start-up
    Fields fields;
};

class AnalyticsEvents : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        dir = fs::temp_directory_path() / ("bayside-analytics-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Analytics::Instance().Open(dir);
    }
    void TearDown() override {
        Analytics::Instance().Close();
        fs::remove_all(dir);
        CoreFixture::TearDown();
    }
    // The values of each event named `name`, oldest first, as sent.
    std::vector<platform::FieldMap> Sent(const std::string& name) {
        std::vector<platform::FieldMap> out;
        for (const auto& e : Analytics::Instance().Events())
            if (e.name == name) out.push_back(e.fields);
        return out;
    }
    // The lines of the log file in the data directory that record `name`.
    std::vector<std::string> Logged(const std::string& name) {
        std::vector<std::string> out;
        std::ifstream in(dir / Analytics::FileName);
        for (std::string line; std::getline(in, line);)
            if (line.find("\"event\":\"" + name + "\"") != std::string::npos) out.push_back(line);
        return out;
    }
    void ExpectFields(const platform::FieldMap& sent, const std::string& line, const Fields& fields) {
        EXPECT_EQ(sent.size(), fields.size());
        for (const auto& [key, value] : fields) {
            ASSERT_TRUE(sent.count(key)) << key;
            EXPECT_EQ(std::get<int>(sent.at(key)), value) << key;
            EXPECT_NE(line.find("\"" + key + "\":" + std::to_string(value)), std::string::npos) << line;
        }
    }
    fs::path dir;
};

TEST_F(AnalyticsEvents, EachEventIsLoggedWithItsValues) {
    const EventCase cases[] = {
        {"Stats",
         [](auto& p) {
             p.SetInt("TotalStarts", 4);
             p.SetInt("TotalVideosWatched", 2);
         },
         [](GUIControls&) {}, {{"TotalStarts", 4}, {"CPUTotal", 7200}, {"TotalVideos", 2}}},
        // Level 3 with its 900 experience: up to 4 at once; "LevelUp" is the level the run began at.
        {"LevelUp",
         [](auto& p) {
             p.SetInt("PlayerLevel", 3);
             p.SetInt("TotalXP", 900);
         },
         [](GUIControls&) {}, {{"LevelUp", 3}, {"CurrentLevel", 4}}},
        {"MissionCompleted", nullptr, [](GUIControls& h) { h.OnMissionCompleted(2, 500); }, {{"CurrentMission", 2}}},
        // The third mission of the chain, started from its marker.
        {"MissionStart", nullptr,
         [](GUIControls& h) {
             CompleteMissions::CurrentMission = 2;
             CompleteMissions::Find()->OnEnter(*h.Player->GetComponent<platform::Collider>());
         },
         {{"MissionStart", 0}, {"CurrentMission", 3}}},
        {"RifleMissionStart", nullptr, [](GUIControls& h) { h.OnRifleMissionStart(4); },
         {{"RifleMissionStart", 0}, {"CurrentRifleMission", 4}}},
        {"RifleMissionCompleted", nullptr, [](GUIControls& h) { h.OnRifleMissionCompleted(4); },
         {{"RifleMissionCompleted", 0}, {"CurrentRifleMission", 4}}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.event);
        Statics::ResetAll();
        platform::SceneManager::Reset();
        prefs().OpenInMemory();
        prefs().SetInt("SetAmmo", 1);
        if (c.before) c.before(prefs());
        fs::remove(dir / Analytics::FileName);
        GUIControls& h = StartPlaying();
        c.trigger(h);
        Frames(1);
        const auto sent = Sent(c.event);
        const auto logged = Logged(c.event);
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(logged.size(), 1u);
        ExpectFields(sent[0], logged[0], c.fields);
    }
}

// A second level-up in the same run keeps the start level and carries the newer level.
TEST_F(AnalyticsEvents, LaterLevelUpsKeepTheStartLevel) {
    prefs().SetInt("SetAmmo", 1);
    prefs().SetInt("PlayerLevel", 2);
    GUIControls& h = StartPlaying();
    h.OnEnemyKill(5, 400 - h.TotalXP);  // level 2 ends at 400
    Frames(1);
    h.OnEnemyKill(5, 900 - h.TotalXP);
    Frames(1);
    const auto sent = Sent("LevelUp");
    const auto logged = Logged("LevelUp");
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(logged.size(), 2u);
    ExpectFields(sent[0], logged[0], {{"LevelUp", 2}, {"CurrentLevel", 3}});
    ExpectFields(sent[1], logged[1], {{"LevelUp", 2}, {"CurrentLevel", 4}});
}

}  // namespace
