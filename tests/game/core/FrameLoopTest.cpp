/*
 * Steps the game scene through time and checks what the hub does on its own: the start screen, the
 * loading overlay, reward texts, the ocean drain, level-ups and the player mode. Many tests raise
 * a static request flag on GUIControls, run frames so that the hub picks it up, then check that
 * the hub has cleared the flag and put its timer back. Seconds keeps running frames while the time
 * scale is 0, so it measures real time, and Time::time() shows how much game time has passed. The
 * save key test at the end needs no scene.
 */
#include <set>
#include <string>

#include "CoreFixture.h"
#include "core/SaveKeys.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

using platform::SceneObject;
using platform::Time;

// The freeze is bracketed from both sides: still running after 0.9 s, stopped by 1.1 s, with the
// game clock halted near 1.0.
TEST_F(CoreFixture, StartScreenFreezesAfterOneSecondOfGameTime) {
    GUIControls& g = StartGame();
    EXPECT_TRUE(g.StartScreen->activeSelf());
    EXPECT_FALSE(CameraOrbit::SetPos);
    EXPECT_EQ(g.PlayerCamera->transform().position(), (platform::Vector3{-70, 14, 14}));
    Seconds(0.9f);
    EXPECT_EQ(Time::timeScale(), 1);
    Seconds(0.2f);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(GUIControls::TimeScale, 0);
    EXPECT_NEAR(Time::time(), 1.0f, 0.02f);
    const float frozenAt = Time::time();
    // Two more seconds of frames pass here, yet the game clock must not move.
    Seconds(2);
    EXPECT_FLOAT_EQ(Time::time(), frozenAt);
}

TEST_F(CoreFixture, PlayHandsOverToTheGame) {
    GUIControls& g = StartGame();
    // Long enough for the start screen to have frozen time, so the click has to set it going
    // again.
    Seconds(1.5f);
    g.OnPlayButtonClick();
    EXPECT_TRUE(g.LockGUI->enabled());  // touches blocked while the view glides to the player
    Frames(1);
    EXPECT_TRUE(CameraOrbit::SetPos);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(g.StartScreen->activeSelf());
    // The game's canvas is the hub's first child. The null case is turned into a failed assertion
    // instead of a crash.
    SceneObject* game = g.gameObject().transform().GetChild(0) ? &g.gameObject().transform().GetChild(0)->gameObject() : nullptr;
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->GetComponent<platform::Canvas>()->enabled());
    EXPECT_TRUE(g.CameraCanvas->enabled());
    Seconds(2);
    EXPECT_FALSE(CameraOrbit::ResetCameraPos);
    EXPECT_FALSE(g.LockGUI->enabled());
}

TEST_F(CoreFixture, PlayWithASavedHouseShowsTheLoadingScreenFirst) {
    prefs().SetInt("BuildingInt", 3);
    GUIControls& g = StartGame();
    // Time is already frozen at this point, so a hand-over counted in game time would never end.
    Seconds(1.2f);
    g.OnPlayButtonClick();
    EXPECT_TRUE(g.Loading->activeSelf());
    // 0.4 s is short of the half second and the further 0.2 s goes past it, so the two checks pin
    // the delay between 0.4 and 0.6 s.
    Seconds(0.4f);  // the hand-over takes 0.5 s of real time
    EXPECT_TRUE(g.Loading->activeSelf());
    EXPECT_FALSE(CameraOrbit::SetPos);
    Seconds(0.2f);
    EXPECT_FALSE(g.Loading->activeSelf());
    EXPECT_TRUE(CameraOrbit::SetPos);
}

TEST_F(CoreFixture, WithoutTheStartScreenTimeRunsAtOnce) {
    GUIControls& g = StartPlaying();
    EXPECT_TRUE(CameraOrbit::SetPos);
    EXPECT_FALSE(g.StartScreen->activeSelf());
    // Twice the start screen's one second, to show that its freeze does not strike when the screen
    // is skipped.
    Seconds(2);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_GT(Time::time(), 1.9f);
}

TEST_F(CoreFixture, LoadingOverlayLastsOneSecondAndPausesAudio) {
    GUIControls& g = StartPlaying();
    SceneObject& gameCanvas = g.gameObject().transform().GetChild(0)->gameObject();
    GUIControls::ShowLoading = true;
    // ShowLoading alone brings up the overlay. This second flag is the one that asks for the game
    // canvas to be switched off, which happens when the overlay ends and not when it appears.
    GUIControls::SetLoadingCanvas = true;
    Frames(1);
    EXPECT_TRUE(g.Loading->activeSelf());
    EXPECT_TRUE(platform::AudioListener::pause);
    Seconds(0.9f);
    EXPECT_TRUE(g.Loading->activeSelf());
    EXPECT_TRUE(gameCanvas.activeSelf());
    Seconds(0.15f);
    EXPECT_FALSE(g.Loading->activeSelf());
    EXPECT_FALSE(platform::AudioListener::pause);
    EXPECT_FALSE(GUIControls::ShowLoading);
    EXPECT_FALSE(GUIControls::SetLoadingCanvas);
    EXPECT_FALSE(gameCanvas.activeSelf());
    // The countdown is back at its full second, ready for the next request. Left at its end value,
    // it would cut the next overlay short.
    EXPECT_FLOAT_EQ(g.LoadingTimer, 1);

    // A second request runs the full second again.
    GUIControls::ShowLoading = true;
    // Had the timer not been restored, the overlay would already be gone after 0.9 s.
    Seconds(0.9f);
    EXPECT_TRUE(g.Loading->activeSelf());
}

TEST_F(CoreFixture, StuntRewardIsPaidOncePerDisplay) {
    GUIControls& g = StartPlaying();
    // Coins are compared with this starting amount, so the test does not depend on what a new game
    // grants.
    const int coins = GUIControls::TotalCoins;
    GUIControls::StuntReward = 200;
    GUIControls::ShowStuntsText = true;
    Seconds(1);
    EXPECT_TRUE(g.StuntsText->enabled());
    EXPECT_EQ(g.StuntsText->text, "+$200\n+10 XP");
    // A second bonus while the first is shown is not paid again.
    GUIControls::StuntReward = 300;
    GUIControls::ShowStuntsText = true;
    // About 2.1 s in all since the first request. The text is gone by then, so the second request
    // did not start a new display, and the total is up by 200, not 500.
    Seconds(1.1f);
    EXPECT_FALSE(g.StuntsText->enabled());
    EXPECT_FALSE(GUIControls::ShowStuntsText);
    EXPECT_EQ(GUIControls::TotalCoins, coins + 200);
    EXPECT_EQ(g.TotalXP, 10);
    EXPECT_EQ(g.CoinsText->text, std::string("$").append(std::to_string(coins + 200)));
    // The next stunt pays again.
    GUIControls::StuntReward = 100;
    GUIControls::ShowStuntsText = true;
    // The flag had dropped before this request, so it counts as a new display: 200 + 100 makes 300
    // coins, and the XP goes from 10 to 20.
    Frames(2);
    EXPECT_EQ(GUIControls::TotalCoins, coins + 300);
    EXPECT_EQ(g.TotalXP, 20);
}

TEST_F(CoreFixture, OceanDrainTakesTenPointsASecondAndStopsAtZero) {
    GUIControls& g = StartPlaying();
    g.PlayerTotals = 100;
    // Raised once and never again by the test: the drain goes on by itself until the hub clears
    // the flag at zero.
    GUIControls::SetOceanTotals = true;
    Frames(1);
    EXPECT_EQ(g.PlayerTotals, 99);  // the first point goes at once
    Seconds(1);
    // 10 points a second, less a little for frames that straddle the 0.1 s steps; a drain
    // that ran twice a frame would take about twice that.
    EXPECT_GE(g.PlayerTotals, 88);
    EXPECT_LE(g.PlayerTotals, 91);
    // Three points last about 0.3 s. Without the stop at zero, the full second would take the
    // total to around -7.
    g.PlayerTotals = 3;
    Seconds(1);
    EXPECT_EQ(g.PlayerTotals, 0);
    EXPECT_FALSE(GUIControls::SetOceanTotals);
    EXPECT_EQ(g.PlayerTotalsText->text, "0/100");
    EXPECT_TRUE(g.GameOver->activeSelf());
}

TEST_F(CoreFixture, KillRewardPopupGrowsThenHides) {
    GUIControls& g = StartPlaying();
    g.OnEnemyKill(23, 7);
    EXPECT_EQ(g.KillRewardText->text, "+$23\n+7 XP");
    EXPECT_TRUE(g.KillRewardText->enabled());
    Seconds(0.2f);
    // By the rate given below, the scale is about 0.5 + 0.2 x 1.7 = 0.84 here, well inside both
    // limits.
    const float mid = g.KillRewardText->transform().localScale().x;
    EXPECT_GT(mid, 0.5f);
    EXPECT_LT(mid, 1.1f);
    Seconds(0.25f);  // 0.5 to 1.1 at 1.7 per second takes about 0.35 s
    EXPECT_FALSE(g.KillRewardText->enabled());
    EXPECT_FALSE(g.ShowKillRewardText);
    // The size is back at its start value, so the next popup grows from small again.
    EXPECT_FLOAT_EQ(g.RewardTextSize, 0.5f);
}

TEST_F(CoreFixture, LevelRuleRaisesTheLevelWithTheRightReward) {
    GUIControls& g = StartPlaying();
    // Set directly, so no level check has run yet; the kill's 10 XP makes 105 and triggers the
    // first one.
    g.TotalXP = 95;
    g.OnEnemyKill(10, 10);
    EXPECT_EQ(g.PlayerLevel, 2);
    EXPECT_EQ(g.LevelText->text, "Level: 2");
    EXPECT_EQ(g.LevelUpReward, 1000);
    EXPECT_TRUE(g.LevelUpDialog->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    // Two levels more before collecting: each level pays, on top of the 1000 still on offer.
    g.TotalXP = 900;
    // One call has to climb both levels. Each level pays 1000 times the level before it: 1000 for
    // reaching 2, 2000 for 3 and 3000 for 4.
    g.UpdatePlayerLevel();
    EXPECT_EQ(g.PlayerLevel, 4);
    EXPECT_EQ(g.LevelUpReward, 1000 + 2000 + 3000);
    EXPECT_EQ(g.LevelUpRewardText->text, "Reward: $6000");
    // Read after the kill, so that only the level-up payment is in the difference.
    const int coins = GUIControls::TotalCoins;
    g.OnLevelUpXClick();
    EXPECT_EQ(GUIControls::TotalCoins, coins + 6000);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(g.LevelUpDialog->activeSelf());
}

TEST_F(CoreFixture, LockGuiSwitchesTheBlockingImage) {
    GUIControls& g = StartPlaying();
    g.SetLockGUI(true);
    EXPECT_TRUE(g.LockGUI->enabled());
    g.SetLockGUI(false);
    EXPECT_FALSE(g.LockGUI->enabled());
}

// One row of the mode table: the flags, the tag of the vehicle object and the mode they must give.
// The tag matters because the plain Driving and Riding rows have the same flags and differ only in
// it; likewise ExitCar means leaving a helicopter when the flying flag is set.
struct ModeCase {
    bool vehicle, flying, enterCar, exitCar, enterMotor, exitMotor;
    const char* tag;
    PlayerMode mode;
};

TEST_F(CoreFixture, ModeFollowsTheFlagTable) {
    GUIControls& g = StartPlaying();
    SceneObject& vehicle = g.scene().CreateObject("Vehicle");
    const ModeCase cases[] = {
        {false, false, false, false, false, false, "Untagged", PlayerMode::OnFoot},
        {false, false, true, false, false, false, "Untagged", PlayerMode::EnteringCar},
        {true, false, false, false, false, false, "Untagged", PlayerMode::Driving},
        {true, false, false, true, false, false, "Untagged", PlayerMode::LeavingCar},
        {false, false, false, false, true, false, "Motor", PlayerMode::MountingMotorbike},
        // The mount animation has started: VehicleControlling is already set.
        {true, false, false, false, true, false, "Motor", PlayerMode::MountingMotorbike},
        {true, false, false, false, false, false, "Motor", PlayerMode::Riding},
        {true, false, false, false, false, true, "Motor", PlayerMode::Dismounting},
        {true, true, false, false, false, false, "Untagged", PlayerMode::Flying},
        {true, true, false, true, false, false, "Untagged", PlayerMode::LeavingHelicopter},
    };
    // Each row writes every flag, so nothing carries over from the row before. No frame runs
    // between the writes and the check, so the hub cannot change the flags in between.
    for (const ModeCase& c : cases) {
        GUIControls::VehicleControlling = c.vehicle;
        GUIControls::FlyingHelicopter = c.flying;
        GUIControls::EnterCar = c.enterCar;
        GUIControls::ExitCar = c.exitCar;
        GUIControls::EnterMotor = c.enterMotor;
        g.ExitMotor = c.exitMotor;
        vehicle.SetTag(c.tag);
        // The current player is the vehicle as soon as entering begins, not only once it is being
        // driven; otherwise it is the player object.
        GUIControls::CurrentPlayer = c.vehicle || c.enterCar || c.enterMotor ? &vehicle : g.Player.get();
        EXPECT_EQ(GUIControls::Mode(), c.mode) << PlayerModeName(c.mode);
    }
}

TEST(SaveKeysList, HasEveryKeyOnceWithTheFloatsMarked) {
    const std::vector<std::string> keys = SaveKeys::AllKeys();
    std::set<std::string> unique(keys.begin(), keys.end());
    // A set drops repeats, so equal sizes mean that no key is listed twice.
    EXPECT_EQ(unique.size(), keys.size());
    for (const char* k : {"OwnWeapon9", "M82Clips", "GunAmmo", "StartInHouse5", "OwnCar3", "CompletedMission1x"})
        EXPECT_TRUE(unique.count(k)) << k;
    EXPECT_FALSE(unique.count("OwnWeapon0"));  // the pistol is always owned
    int floats = 0;
    // IsFloatKey adds 1 for each float key. A new float key in the list therefore needs the count
    // below raised, while the names above are only samples.
    for (const auto& k : keys) floats += SaveKeys::IsFloatKey(k);
    EXPECT_EQ(floats, 4);
}
