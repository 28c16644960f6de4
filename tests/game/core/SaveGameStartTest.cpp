#include "CoreFixture.h"
#include "core/SaveGameScript.h"
#include "platform/ui/Button.h"

// A run that does not start in a saved house starts with 10000 coins and the property and
// early-mission keys start over; a start in a saved house keeps what was saved.

TEST_F(CoreFixture, RunsOutsideASavedHouseStartWithTenThousandCoins) {
    StartPlaying();
    GUIControls::TotalCoins = 35;  // spent, never saved
    prefs().SetInt("CompletedMission1", 1);
    prefs().SetInt("OwnHouse3", 1);

    // Pause -> Restart.
    hub().PauseRestart->onClick.Invoke();
    Frames(1);
    GUIControls& g = hub();
    EXPECT_EQ(GUIControls::TotalCoins, 10000);
    EXPECT_EQ(g.CoinsText->text, "$10000");
    for (const char* key : {"CompletedMission1", "CompletedMission1x", "CompletedMission5", "OwnHouse1", "OwnHouse3",
                            "StartInHouse5"}) {
        EXPECT_TRUE(prefs().HasKey(key)) << key;
        EXPECT_EQ(prefs().GetInt(key), 0) << key;
    }

    // A relaunch: a fresh process on the same store.
    Statics::ResetAll();
    GUIControls& again = StartPlaying();
    EXPECT_EQ(GUIControls::TotalCoins, 10000);
    EXPECT_EQ(again.CoinsText->text, "$10000");
}

TEST_F(CoreFixture, AStartInASavedHouseKeepsTheSavedCoinsAndProperty) {
    auto& p = prefs();
    p.SetInt("SetAmmo", 1);
    p.SetInt("TotalCoins", 777);
    p.SetInt("OwnHouse4", 1);
    p.SetInt("StartInHouse4", 1);
    p.SetInt("OwnCar2", 1);
    p.SetInt("CompletedMission2", 1);
    GUIControls& g = StartPlaying();

    EXPECT_EQ(GUIControls::TotalCoins, 777);
    EXPECT_EQ(g.CoinsText->text, "$777");
    EXPECT_TRUE(SaveGameScript::OwnHouse4);
    EXPECT_TRUE(SaveGameScript::StartInHouse4);
    EXPECT_FALSE(SaveGameScript::StartInHouse1);
    EXPECT_TRUE(SaveGameScript::OwnCar2);
    EXPECT_EQ(p.GetInt("CompletedMission2"), 1);
    EXPECT_EQ(p.GetInt("OwnHouse4"), 1);
}
