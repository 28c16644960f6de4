#include "../core/CoreFixture.h"

// The level rule and its rewards: levels end at L^2 x 100, a multiple level-up pays every
// level risen, and a doubled offer doubles that whole sum.

TEST_F(CoreFixture, LevelsEndAtTheSquareOfTheLevelTimesAHundred) {
    GUIControls& g = StartPlaying();
    struct Case {
        int xp, level;
    } cases[] = {{0, 1}, {99, 1}, {100, 2}, {399, 2}, {400, 3}, {899, 3}, {900, 4}, {9999, 10}, {10000, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xp);
        g.PlayerLevel = 1;
        g.TotalXP = c.xp;
        g.LevelUpDialog->SetActive(false);
        g.UpdatePlayerLevel();
        EXPECT_EQ(g.PlayerLevel, c.level);
        EXPECT_EQ(g.LevelUpXP(), c.level * c.level * 100);
    }
}

TEST_F(CoreFixture, AMultipleLevelUpPaysEveryLevelAndDoublingDoublesTheSum) {
    GUIControls& g = StartPlaying();
    const int coins = GUIControls::TotalCoins;
    // Level 1 to 7 at once: 1000 + 2000 + 3000 + 4000 + 5000 + 5000.
    g.TotalXP = 3600;
    g.UpdatePlayerLevel();
    EXPECT_EQ(g.PlayerLevel, 7);
    EXPECT_EQ(g.LevelText->text, "Level: 7");
    EXPECT_EQ(g.LevelUpReward, 20000);
    EXPECT_EQ(g.LevelUpRewardText->text, "Reward: $20000");
    g.OnWatchedLevelUpVideo();
    EXPECT_EQ(g.LevelUpReward, 40000);
    EXPECT_FALSE(g.LevelUp2X->interactable());  // once
    g.LevelUpX->Press();
    EXPECT_EQ(GUIControls::TotalCoins, coins + 40000);
    EXPECT_FALSE(g.LevelUpDialog->activeSelf());
    // The next offer may be doubled again.
    g.TotalXP = 4900;
    g.UpdatePlayerLevel();
    EXPECT_EQ(g.LevelUpReward, 5000);
    EXPECT_TRUE(g.LevelUp2X->interactable());
}
