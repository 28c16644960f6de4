#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "CoreFixture.h"
#include "combat/GunIK.h"
#include "core/HubLookup.h"
#include "core/SaveGameScript.h"
#include "economy/CameraScript.h"
#include "missions/CompleteMissions.h"
#include "missions/RaceScript.h"
#include "platform/ui/Button.h"
#include "support/TempDir.h"

// Houses and garage cars in the city: the purchase dialogs with too few and enough coins, a
// car never charged twice, the save in an owned house and the next start there, and a save
// cut short by a kill leaving a whole save.

namespace {

std::string Label(const platform::Ref<platform::Button>& b) {
    auto* t = HubLookup::Get<platform::Text>(HubLookup::Child(&b->gameObject(), 0));
    return t ? t->text : "";
}

bool Open(const platform::Ref<platform::SceneObject>& d) { return d && d->activeSelf(); }

}  // namespace

class PropertyTest : public CoreFixture {
protected:
    SaveGameScript& save() { return *scene().FindObjectOfType<SaveGameScript>(true); }
    void Enter(const std::string& volume) {
        save().OnEnterVolume(volume);
        Frames(1);
    }
};

TEST_F(PropertyTest, EachPurchaseAsksTooFewCoinsForAVideoAndEnoughCoinsBuys) {
    StartPlaying();
    SaveGameScript& s = save();
    struct Case {
        const char* volume;
        int price;
        bool house;
        bool* owned;
        const char* text;
    } cases[] = {
        {"House 1", 50000, true, &SaveGameScript::OwnHouse1, "Buy this building\nfor $50000?"},
        {"House 2", 10000, true, &SaveGameScript::OwnHouse2, "Buy this building\nfor $10000?"},
        {"House 3", 50000, true, &SaveGameScript::OwnHouse3, "Buy this building\nfor $50000?"},
        {"House 4", 100000, true, &SaveGameScript::OwnHouse4, "Buy this building\nfor $100000?"},
        {"House 5", 100000, true, &SaveGameScript::OwnHouse5, "Buy this building\nfor $100000?"},
        {"BuyCar1", 5000, false, &SaveGameScript::BoughtCar1, "Buy this car\nfor $5000?"},
        {"BuyCar2", 40000, false, &SaveGameScript::BoughtCar2, "Buy this car\nfor $40000?"},
        {"BuyCar3", 50000, false, &SaveGameScript::BoughtCar3, "Buy this car\nfor $50000?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        auto& dialog = c.house ? s.BuyBuilding : s.BuyCar;
        auto& yes = c.house ? s.BuyBuildingYes : s.BuyCarYes;
        auto& no = c.house ? s.BuyBuildingNo : s.BuyCarNo;
        const int carsBefore = prefs().GetInt("TotalCars");

        // One coin short: "Get Coins" opens the coins-video offer over the open dialog.
        GUIControls::TotalCoins = c.price - 1;
        Enter(c.volume);
        ASSERT_TRUE(Open(dialog));
        EXPECT_EQ((c.house ? s.BuyBuildingText : s.BuyCarText)->text, c.text);
        EXPECT_EQ(Label(yes), "Get Coins");
        EXPECT_EQ(GUIControls::TimeScale, 0);
        yes->Press();
        Frames(1);
        EXPECT_TRUE(GUIControls::ShowWatchVideo);
        EXPECT_TRUE(Open(dialog));
        EXPECT_EQ(GUIControls::TotalCoins, c.price - 1);
        EXPECT_FALSE(*c.owned);
        hub().OnWatchVideoNoClick();
        // Coins coming in while the dialog is open relabel it.
        GUIControls::TotalCoins = c.price;
        Frames(1);
        EXPECT_EQ(Label(yes), "Yes");
        no->Press();
        Frames(1);
        EXPECT_FALSE(Open(dialog));
        EXPECT_EQ(GUIControls::TimeScale, 1);

        // Enough: bought.
        Enter(c.volume);
        EXPECT_EQ(Label(yes), "Yes");
        yes->Press();
        Frames(1);
        EXPECT_EQ(GUIControls::TotalCoins, 0);
        EXPECT_EQ(hub().CoinsText->text, "$0");
        EXPECT_TRUE(*c.owned);
        EXPECT_FALSE(Open(dialog));
        if (c.house) {
            // Straight on to the save dialog, still paused; "No" keeps the house for this run.
            EXPECT_TRUE(Open(s.SaveGame));
            EXPECT_EQ(GUIControls::TimeScale, 0);
            s.SaveGameNo->Press();
            Frames(1);
            EXPECT_FALSE(Open(s.SaveGame));
            EXPECT_TRUE(*c.owned);
        } else {
            EXPECT_EQ(prefs().GetInt("TotalCars"), carsBefore + 1);
            const int n = c.volume[6] - '0';
            platform::SceneObject* car = (n == 1 ? s.Car1 : n == 2 ? s.Car2 : s.Car3).get();
            platform::SceneObject* marker = (n == 1 ? s.BuyCar1Pointred : n == 2 ? s.BuyCar2Pointred : s.BuyCar3Pointred).get();
            EXPECT_TRUE(car->activeSelf());
            EXPECT_FALSE(marker->activeSelf());
            Frames(2);
            EXPECT_TRUE(s.BoughtCarText->enabled());
        }
        EXPECT_EQ(GUIControls::TimeScale, 1);
        EXPECT_EQ(prefs().GetInt(c.house ? std::string("OwnHouse") + c.volume[6] : std::string("OwnCar") + c.volume[6]), 0)
            << "nothing is stored before a save";
    }
}

TEST_F(PropertyTest, ACarAlreadyOwnedOrBoughtIsNeverChargedOrCountedTwice) {
    prefs().SetInt("SetAmmo", 1);
    prefs().SetInt("StartInHouse1", 1);
    prefs().SetInt("OwnHouse1", 1);
    prefs().SetInt("OwnCar2", 1);  // from an earlier save
    prefs().SetInt("TotalCoins", 200000);
    prefs().SetInt("TotalCars", 6);
    StartPlaying();
    SaveGameScript& s = save();
    // Bought in this run, then offered again (the volume is still there).
    Enter("BuyCar1");
    s.BuyCarYes->Press();
    Frames(1);
    ASSERT_TRUE(SaveGameScript::BoughtCar1);
    EXPECT_EQ(GUIControls::TotalCoins, 195000);
    EXPECT_EQ(prefs().GetInt("TotalCars"), 7);
    for (const char* volume : {"BuyCar1", "BuyCar2"}) {
        SCOPED_TRACE(volume);
        Enter(volume);
        EXPECT_FALSE(Open(s.BuyCar));
        // Even a "Yes" that reaches the handler (the dialog forced open) buys nothing.
        SaveGameScript::ShowBuyCar = true;
        s.OnBuyCarYesClick();
        EXPECT_EQ(GUIControls::TotalCoins, 195000);
        EXPECT_EQ(prefs().GetInt("TotalCars"), 7);
        SaveGameScript::ShowBuyCar = false;
    }
}

TEST_F(PropertyTest, ASaveInAHouseStoresTheRunAndTheNextStartIsThere) {
    StartPlaying();
    SaveGameScript& s = save();
    GUIControls::TotalCoins = 60000 + 5000;
    hub().TotalXP = 77;
    CompleteMissions::CurrentMission = 2;
    CompleteMissions::CurrentMissionInt = 3;
    RaceScript::CurrentMission = 6;  // every race won
    RaceScript::CompletedAllMissions = true;
    Enter("BuyCar1");
    s.BuyCarYes->Press();
    Enter("House 3");
    s.BuyBuildingYes->Press();
    Frames(1);
    GunIK::Ammo(3) = 7;  // the shotgun as the player holds it
    GunIK::Clips(3) = 4;
    ASSERT_TRUE(Open(s.SaveGame));
    s.SaveGameYes->Press();
    Frames(1);
    EXPECT_FALSE(Open(s.SaveGame));
    EXPECT_TRUE(s.MessageText->enabled());
    EXPECT_EQ(s.MessageText->text, "Game Saved");
    Seconds(1.6f);
    EXPECT_FALSE(s.MessageText->enabled());

    auto& p = prefs();
    EXPECT_EQ(p.GetInt("TotalCoins"), 10000);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(p.GetInt("StartInHouse" + std::to_string(i)), i == 3) << i;
    EXPECT_EQ(p.GetInt("OwnHouse3"), 1);
    EXPECT_EQ(p.GetInt("OwnCar1"), 1);
    EXPECT_EQ(p.GetInt("BuildingInt"), 3);
    EXPECT_EQ(p.GetInt("TotalXP"), 77);
    EXPECT_EQ(p.GetInt("PlayerLevel"), 1);
    EXPECT_EQ(p.GetInt("CurrentMission"), 2);
    EXPECT_FLOAT_EQ(p.GetFloat("CurrentMissionInt"), 3);
    EXPECT_EQ(p.GetInt("RaceMission"), 6);
    EXPECT_EQ(p.GetInt("CompletedAllRaceMissions"), 1);
    EXPECT_EQ(p.GetInt("GunAmmo"), GunIK::PistolAmmo);
    EXPECT_EQ(p.GetInt("BM4Ammo"), 7);  // every weapon's pair is saved, not only the pistol's
    EXPECT_EQ(p.GetInt("BM4Clips"), 4);
    EXPECT_EQ(CameraScript::BuildingInt, 3);

    // A new run on the same store: in house 3, with the saved coins, house and car.
    Statics::ResetAll();
    StartPlaying();
    SaveGameScript& again = save();
    EXPECT_TRUE(SaveGameScript::StartInHouse3);
    EXPECT_TRUE(SaveGameScript::OwnHouse3);
    EXPECT_TRUE(SaveGameScript::OwnCar1);
    EXPECT_TRUE(again.Car1->activeSelf());
    EXPECT_FALSE(again.BuyCar1Pointred->activeSelf());
    EXPECT_EQ(GUIControls::TotalCoins, 10000);
    EXPECT_EQ(hub().TotalXP, 77);
    const platform::Vector3 at = hub().Player->transform().position();
    EXPECT_NEAR(at.x, SaveGameScript::House3Start.x, 0.5f);
    EXPECT_NEAR(at.z, SaveGameScript::House3Start.z, 0.5f);

    // An owned house offers the save, never the purchase; a save in house 1 moves the start.
    Enter("House 3");
    EXPECT_TRUE(Open(again.SaveGame));
    EXPECT_FALSE(Open(again.BuyBuilding));
    again.SaveGameNo->Press();
    GUIControls::TotalCoins = 50000;
    Enter("House 1");
    again.BuyBuildingYes->Press();
    Frames(1);
    again.SaveGameYes->Press();
    Frames(1);
    EXPECT_EQ(p.GetInt("StartInHouse1"), 1);
    EXPECT_EQ(p.GetInt("StartInHouse3"), 0);
    EXPECT_EQ(p.GetInt("OwnHouse3"), 1);
    EXPECT_EQ(p.GetInt("BuildingInt"), 1);
}

TEST_F(PropertyTest, AHouseBoughtButNotSavedIsGoneAtTheNextStart) {
    StartPlaying();
    SaveGameScript& s = save();
    Enter("House 2");
    s.BuyBuildingYes->Press();
    Frames(1);
    s.SaveGameNo->Press();
    Frames(1);
    EXPECT_TRUE(SaveGameScript::OwnHouse2);
    Statics::ResetAll();
    StartPlaying();
    EXPECT_FALSE(SaveGameScript::OwnHouse2);
    EXPECT_EQ(GUIControls::TotalCoins, 10000);
}

// The child saves again and again, each save with its own number in every key; a kill at any
// moment leaves one whole save in the file, never keys of two saves.
TEST_F(PropertyTest, AKillDuringASaveLeavesTheOldOrTheNewSaveNeverAMix) {
    testing_support::TempDir dir("bayside-save-kill");
    prefs().Open(dir.path());
    StartPlaying();
    SaveGameScript& s = save();
    Enter("House 2");
    s.BuyBuildingYes->Press();
    Frames(1);
    s.SaveGameNo->Press();
    for (int useconds : {30000, 90000, 200000}) {
        SCOPED_TRACE(useconds);
        // The child says when its first save is in, so that a slow machine still kills it
        // mid-way through a later one rather than before any.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            prefs().Open(dir.path());  // a connection of its own
            for (int i = 1;; ++i) {
                GUIControls::TotalCoins = i;
                hub().TotalXP = i;
                CompleteMissions::CurrentMission = i;
                SaveGameScript::InHouse2Area = SaveGameScript::ShowSaveGame = true;
                s.OnSaveGameYesClick();
                if (i == 1) {
                    const char one = 1;
                    (void)!::write(ready[1], &one, 1);
                    ::close(ready[1]);
                }
            }
        }
        ::close(ready[1]);
        char got = 0;
        ASSERT_EQ(::read(ready[0], &got, 1), 1) << "the child saved once";
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(useconds));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        prefs().Open(dir.path());
        const int coins = prefs().GetInt("TotalCoins");
        EXPECT_GT(coins, 0) << "at least one save went through";
        EXPECT_EQ(prefs().GetInt("TotalXP"), coins);
        EXPECT_EQ(prefs().GetInt("CurrentMission"), coins);
        EXPECT_EQ(prefs().GetInt("StartInHouse2"), 1);
        EXPECT_EQ(prefs().GetInt("OwnHouse2"), 1);
    }
}
