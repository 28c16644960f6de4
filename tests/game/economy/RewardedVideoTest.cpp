/*
 * Drives the game's advert offers end to end against a local service whose result is fixed in
 * advance. A test calls Start() to install that service and then start the game, Ask() to open a
 * dialog and press its video button, and AdvertFrame() to pump the service and run a frame; after
 * that it checks rewards, buttons, texts and the time scale. The order matters, because the
 * service is a process-wide instance that has to be in place before the game starts. The later
 * tests reuse these steps for double claims, initialisation across reloads, timed interstitials
 * and the repair of a car.
 */
#include <memory>
#include <string>

#include "../core/CoreFixture.h"
#include "economy/AdsScript.h"
#include "platform/services/AdService.h"
#include "platform/services/LocalAdService.h"
#include "vehicles/CarScript.h"

// Rewarded videos for each purpose against each result of the local advert service: only a
// finished video pays, once; a video that cannot be shown says so; a failed or skipped one
// leaves the game paused under the dialog that asked.

namespace {

using Outcome = platform::LocalAdService::Outcome;

// The dialog that asks for the video. A new value needs a branch in Ask(), expectations in the
// switch of the main test, a name below and a place in that test's loop.
enum class Purpose { Coins, LevelUp, Mission, Race, GameOver };

// The names feed SCOPED_TRACE, so a failure in the nested loops tells which of the 20 combinations
// broke, for example "mission video skipped".
const char* Name(Purpose p) {
    switch (p) {
        case Purpose::Coins: return "coins";
        case Purpose::LevelUp: return "level-up";
        case Purpose::Mission: return "mission";
        case Purpose::Race: return "race";
        case Purpose::GameOver: return "game over";
    }
    return "";
}

const char* Name(Outcome o) {
    switch (o) {
        case Outcome::Finished: return "finished";
        case Outcome::Skipped: return "skipped";
        case Outcome::Failed: return "failed";
        case Outcome::Unavailable: return "unavailable";
    }
    return "";
}

class RewardedVideoTest : public CoreFixture {
protected:
    // The service and its test-mode setting are static and outlive the fixture. Without this a
    // later test could start with this test's outcome, or with test mode off.
    void TearDown() override {
        platform::AdService::SetInstance(nullptr);
        platform::AdService::SetTestModeSetting(true);
        CoreFixture::TearDown();
    }
    // Reopening the preferences in memory makes counters such as TotalVideosWatched start again,
    // which matters because the main test comes through here 20 times in one fixture.
    GUIControls& Start(Outcome outcome) {
        prefs().OpenInMemory();
        platform::AdService::SetInstance(std::make_unique<platform::LocalAdService>(outcome, true));
        return StartPlaying();
    }
    // Update() delivers the pending result outside a frame; the frame after it lets the game's
    // scripts act on that result.
    void AdvertFrame() {
        platform::AdService::Instance().Update();
        Frames(1);
    }
    // Opens the dialog of `p` and presses its video button; returns the dialog that asked.
    platform::SceneObject* Ask(GUIControls& g, Purpose p) {
        switch (p) {
            case Purpose::Coins:
                // This offer is opened through a static flag that the game picks up in a frame,
                // hence the frame before the button is pressed.
                GUIControls::ShowWatchVideo = true;
                Frames(1);
                g.WatchVideoYes->Press();
                return g.WatchVideo.get();
            case Purpose::LevelUp:
                g.TotalXP = 900;  // level 1 to 4: 1000 + 2000 + 3000
                g.UpdatePlayerLevel();
                g.LevelUp2X->Press();
                return g.LevelUpDialog.get();
            case Purpose::Mission:
                // The result dialog's double button leads to the offer dialog shared with races,
                // so the dialog returned is RaceWatchVideo and not the mission result.
                g.OnMissionCompleted(3, 2000);
                g.MissionCompleted2X->Press();
                g.RaceVideoYes->Press();
                return g.RaceWatchVideo.get();
            case Purpose::Race:
                // The race result is staged by hand, without a race: the dialog is shown, time is
                // stopped as the pause check in the test expects, and the reward gets a value to
                // double.
                g.RaceCompleted->SetActive(true);
                GUIControls::SetGameTimeScale(0);
                g.RaceReward = 1500;
                g.Race2X->Press();  // the result dialog's double button opens the video offer
                EXPECT_EQ(g.RaceVideoText->text, "Watch a quick video\nto double rewards?");
                g.RaceVideoYes->Press();
                return g.RaceWatchVideo.get();
            case Purpose::GameOver:
                // At 0 the update opens the game over dialog, whose yes button asks for the video
                // with no offer dialog in between.
                g.PlayerTotals = 0;
                g.UpdatePlayerTotals();
                g.GameOverYes->Press();
                return g.GameOver.get();
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(RewardedVideoTest, EachResultForEachPurpose) {
    for (Outcome outcome : {Outcome::Finished, Outcome::Skipped, Outcome::Failed, Outcome::Unavailable})
        for (Purpose purpose : {Purpose::Coins, Purpose::LevelUp, Purpose::Mission, Purpose::Race, Purpose::GameOver}) {
            SCOPED_TRACE(std::string(Name(purpose)) + " video " + Name(outcome));
            GUIControls& g = Start(outcome);
            const int coins = GUIControls::TotalCoins;
            platform::SceneObject* asking = Ask(g, purpose);
            // Failed and skipped videos did start, so they count as watched. The counter is
            // checked before AdvertFrame() because it rises with the request, not with the result.
            const bool shown = outcome != Outcome::Unavailable;
            EXPECT_EQ(prefs().GetInt("TotalVideosWatched"), shown ? 1 : 0);
            AdvertFrame();
            const bool paid = outcome == Outcome::Finished;

            switch (purpose) {
                case Purpose::Coins:
                    EXPECT_EQ(GUIControls::TotalCoins, coins + (paid ? 5000 : 0));
                    EXPECT_FALSE(GUIControls::ShowWatchVideo);
                    EXPECT_EQ(g.WatchVideo->activeSelf(), shown);  // hidden only when no video could start
                    break;
                case Purpose::LevelUp:
                    EXPECT_EQ(g.LevelUpReward, paid ? 12000 : 6000);
                    EXPECT_EQ(g.LevelUpRewardText->text, paid ? "Reward: 12000" : "Reward: $6000");
                    EXPECT_EQ(g.LevelUp2X->interactable(), !paid);
                    EXPECT_TRUE(g.LevelUpDialog->activeSelf());
                    // Even a paid video leaves the coins alone here: it changes the pending
                    // reward, which is credited when the dialog is closed with LevelUpX.
                    EXPECT_EQ(GUIControls::TotalCoins, coins);
                    break;
                case Purpose::Mission:
                    EXPECT_EQ(g.MissionReward, paid ? 4000 : 2000);
                    EXPECT_EQ(g.MissionRewardXP, paid ? 300 : 150);
                    EXPECT_EQ(g.MissionCompleted2X->interactable(), !paid);
                    // The offer closes when the video was finished or could not start; after a
                    // skip or a failure it stays open, and the double button remains usable.
                    EXPECT_EQ(g.RaceWatchVideo->activeSelf(), outcome == Outcome::Skipped || outcome == Outcome::Failed);
                    EXPECT_EQ(GUIControls::TotalCoins, coins);  // no 5000 besides
                    break;
                case Purpose::Race:
                    EXPECT_EQ(g.RaceReward, paid ? 3000 : 1500);
                    // The text is checked for the paid case alone, since Ask() assigns RaceReward
                    // directly instead of going through the result screen.
                    if (paid) {
                        EXPECT_EQ(g.RaceRewardText->text, "Reward: 3000$");
                    }
                    EXPECT_EQ(g.Race2X->interactable(), !paid);
                    EXPECT_EQ(GUIControls::TotalCoins, coins);
                    break;
                case Purpose::GameOver:
                    EXPECT_EQ(g.PlayerTotals, paid ? 100 : 0);
                    EXPECT_EQ(g.GameOver->activeSelf(), !paid);
                    break;
            }
            // The game stays paused while the dialog that asked is open.
            if (asking && asking->activeInHierarchy()) {
                EXPECT_EQ(platform::Time::timeScale(), 0);
            }
            if (purpose == Purpose::GameOver && paid) {
                EXPECT_EQ(platform::Time::timeScale(), 1);
            }
            // What the player is told.
            if (!shown) {
                // Two texts are involved: this one reports a video that could not start, while the
                // AdsScript text below reports how a started one ended.
                EXPECT_TRUE(g.AdsText->enabled());
                EXPECT_EQ(g.AdsText->text, "No Ads Available");
            }
            auto* message = AdsScript::RewardedVideo ? AdsScript::RewardedVideo->AdsScriptText.get() : nullptr;
            ASSERT_NE(message, nullptr);
            if (outcome == Outcome::Failed) {
                EXPECT_EQ(message->text, "No ads available.\nTry again later.");
            }
            if (outcome == Outcome::Skipped) {
                EXPECT_EQ(message->text, "Don't skip the ad\nto earn the coins.");
            }
            if (paid && purpose == Purpose::Coins) {
                EXPECT_EQ(message->text, "+$5000");
            }
            // The message is thus visible after every skip or failure and after a paid coins
            // video. A paid mission, race, level-up or revival shows none, and neither does an
            // unavailable video.
            EXPECT_EQ(message->enabled(), shown && (!paid || purpose == Purpose::Coins));
            // These request flags are static, so one left set could carry a request over into the
            // next combination.
            EXPECT_FALSE(AdsScript::ShowRewardedVideo || AdsScript::ShowRaceVideo || AdsScript::ShowMissionVideo ||
                         AdsScript::ShowLevelUpVideo || AdsScript::ShowGameOverVideo);
        }
}

// The reward for levels 1 to 4 is 6000, doubled once to 12000; the coins video then adds 5000,
// which makes 17000. The last step shows that the level-up purpose does not stick to later videos.
TEST_F(RewardedVideoTest, ALevelUpVideoDoublesOnceAndALaterCoinsVideoPaysCoins) {
    GUIControls& g = Start(Outcome::Finished);
    const int coins = GUIControls::TotalCoins;
    g.TotalXP = 900;
    g.UpdatePlayerLevel();
    g.LevelUp2X->Press();
    AdvertFrame();
    g.LevelUp2X->Press();  // not interactable any more
    g.OnLevelUp2XClick();  // nor does its handler ask for a second video
    AdvertFrame();
    EXPECT_EQ(g.LevelUpReward, 12000);
    g.LevelUpX->Press();
    EXPECT_EQ(GUIControls::TotalCoins, coins + 12000);
    GUIControls::ShowWatchVideo = true;
    Frames(1);
    g.WatchVideoYes->Press();
    AdvertFrame();
    EXPECT_EQ(GUIControls::TotalCoins, coins + 17000);
}

TEST_F(RewardedVideoTest, TheServiceIsInitialisedOnceInTheSetMode) {
    for (bool testMode : {true, false}) {
        SCOPED_TRACE(testMode);
        // The mode is set before Start() because the service takes it over when the game
        // initialises it. Each pass installs a new service, so the count starts again.
        platform::AdService::SetTestModeSetting(testMode);
        Start(Outcome::Finished);
        Reload();
        Reload();
        auto* local = dynamic_cast<platform::LocalAdService*>(&platform::AdService::Instance());
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(local->InitializeCount(), 1);
        EXPECT_EQ(local->TestMode(), testMode);
        EXPECT_EQ(local->GameId(), AdsScript::kGameId);
    }
}

TEST_F(RewardedVideoTest, InterstitialsRunOnTheirTimerOnlyWhenTheRemoteConfigurationAsks) {
    for (int showAds : {0, 1}) {
        SCOPED_TRACE(showAds);
        GUIControls::ShowAds = false;  // a fresh process
        // The remote values must be there before the game starts. With a timer of 3 s nothing is
        // requested after 2.5 s, and at 3.5 s a request exists if ShowAds is 1.
        remote().SetInt("ShowAds", showAds);
        remote().SetInt("AdsTimer", 3);
        Start(Outcome::Finished);
        auto* local = dynamic_cast<platform::LocalAdService*>(&platform::AdService::Instance());
        ASSERT_NE(local, nullptr);
        Seconds(2.5f);
        EXPECT_EQ(local->LastRequest(), "");
        Seconds(1);
        EXPECT_EQ(local->LastRequest(), showAds ? "video" : "");
        AdvertFrame();
        // An interstitial pays nothing.
        EXPECT_EQ(GUIControls::TotalCoins, 10000);
    }
}

TEST_F(RewardedVideoTest, ARevivedPlayerWhoDiedInACarGetsTheCarRepaired) {
    GUIControls& g = Start(Outcome::Finished);
    auto cars = platform::SceneManager::GetActiveScene()->FindObjectsOfType<CarScript>(false);
    ASSERT_FALSE(cars.empty());
    CarScript& car = *cars.front();
    car.CarTotals = 12;
    g.PlayerTotals = 0;
    // The handler is called directly, unlike in Ask(), because the car the player died in has to
    // be passed along; the revival then raises both the car (12) and the player (0) to 100.
    g.OnGameOver(&car.gameObject());
    EXPECT_TRUE(g.LockGUI->enabled());
    g.GameOverYes->Press();
    AdvertFrame();
    EXPECT_FLOAT_EQ(car.CarTotals, 100);
    EXPECT_EQ(g.PlayerTotals, 100);
    EXPECT_EQ(g.PlayerTotalsText->text, "100/100");
    EXPECT_FALSE(g.GameOver->activeSelf());
    EXPECT_FALSE(g.LockGUI->enabled());
    EXPECT_EQ(platform::Time::timeScale(), 1);
}
