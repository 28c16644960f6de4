#include <limits>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "platform/services/Analytics.h"

// Outside values in the level code and the processor total: products are bounded, stored
// values outside the documented ranges are clamped with a warning (never an error: that
// would open the bug report), and a level-up over a huge experience total is a loop.

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

struct Warnings {
    std::vector<std::string> lines;
    platform::Log::Handle handle;
    Warnings()
        : handle(platform::Log::AddListener([this](const std::string& m, const std::string&, platform::LogType t) {
              if (t == platform::LogType::Warning) lines.push_back(m);
          })) {}
    ~Warnings() { platform::Log::RemoveListener(handle); }
};

}  // namespace

TEST_F(CoreFixture, StoredLevelsAndExperienceOutsideTheirRangesAreClamped) {
    struct Case {
        int storedLevel, storedXP;
        int level, xp;
        const char* warning;  // part of the expected warning, or null for none
    } cases[] = {
        {kIntMax, 0, GUIControls::kMaxLevel, 0, "PlayerLevel 2147483647 is outside 1 to 4635"},
        {50000, 100, GUIControls::kMaxLevel, 100, "PlayerLevel 50000"},
        {-3, 0, 1, 0, "PlayerLevel -3"},
        {2, -5, 2, 0, "TotalXP -5 is below 0"},
        {GUIControls::kMaxLevel, kIntMax, GUIControls::kMaxLevel, kIntMax, nullptr},  // the top: no further level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedLevel) + " / " + std::to_string(c.storedXP));
        Statics::ResetAll();
        prefs().OpenInMemory();
        prefs().SetInt("SetAmmo", 1);
        prefs().SetInt("PlayerLevel", c.storedLevel);
        prefs().SetInt("TotalXP", c.storedXP);
        Warnings w;
        GUIControls& g = StartPlaying();
        EXPECT_EQ(g.PlayerLevel, c.level);
        EXPECT_EQ(g.TotalXP, c.xp);
        EXPECT_FALSE(g.LevelUpDialog->activeSelf());
        EXPECT_FALSE(g.BugReport->activeSelf());
        if (c.warning) {
            ASSERT_EQ(w.lines.size(), 1u);
            EXPECT_NE(w.lines[0].find(c.warning), std::string::npos) << w.lines[0];
        } else {
            EXPECT_TRUE(w.lines.empty());
        }
        EXPECT_EQ(prefs().GetInt("PlayerLevel"), c.storedLevel);  // the store keeps what it held
    }
}

TEST_F(CoreFixture, AHugeExperienceTotalRisesToItsLevelInOneGo) {
    prefs().SetInt("SetAmmo", 1);
    prefs().SetInt("TotalXP", kIntMax);
    GUIControls& g = StartPlaying();
    EXPECT_EQ(g.PlayerLevel, GUIControls::kMaxLevel);  // 4634^2 x 100 <= max int < 4635^2 x 100
    EXPECT_EQ(g.LevelText->text, "Level: 4635");
    // Every level risen pays: 1000 to 4000 for levels 2 to 5, then 5000 each.
    EXPECT_EQ(g.LevelUpReward, 10000 + 5000 * (GUIControls::kMaxLevel - 5));
    EXPECT_TRUE(g.LevelUpDialog->activeSelf());
    EXPECT_EQ(g.LevelUpXP(), kIntMax);  // the level's end does not fit: held at the top
    EXPECT_EQ(g.LevelSlider->value(), static_cast<float>(kIntMax));
    // Each level risen is reported, as one level-up after another would be.
    int reported = 0;
    for (const auto& e : platform::Analytics::Instance().Events())
        if (e.name == "LevelUp") ++reported;
    EXPECT_EQ(reported, GUIControls::kMaxLevel - 1);
}

TEST_F(CoreFixture, GainsStopAtTheTopOfTheIntRange) {
    GUIControls& g = StartPlaying();
    GUIControls::TotalCoins = kIntMax - 5;
    g.TotalXP = kIntMax - 3;
    g.PlayerLevel = GUIControls::kMaxLevel;
    g.OnEnemyKill(20, 10);
    EXPECT_EQ(GUIControls::TotalCoins, kIntMax);
    EXPECT_EQ(g.TotalXP, kIntMax);
    EXPECT_EQ(g.CoinsText->text, "$2147483647");
    EXPECT_EQ(g.PlayerLevel, GUIControls::kMaxLevel);
}

TEST_F(CoreFixture, AProcessorTotalBeyondTheIntRangeIsHeldAtItsTop) {
    platform::Device::SetProcessor(46341, 46341);  // 2147488281: just past max int
    GUIControls& g = StartGame();
    EXPECT_EQ(g.CPUTotal, kIntMax);
    // The most powerful device: filtering forced on, full-resolution textures, most traffic.
    EXPECT_EQ(prefs().GetInt("AnisoLevel"), 1);
    EXPECT_EQ(platform::QualitySettings::masterTextureLimit(), 0);
    EXPECT_NEAR(g.CarsSlider->normalizedValue(), 0.9f, 1e-5f);
}
