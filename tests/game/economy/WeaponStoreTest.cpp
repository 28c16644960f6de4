#include <memory>

#include "../core/CoreFixture.h"
#include "economy/AdsScript.h"
#include "platform/services/AdService.h"
#include "platform/services/LocalAdService.h"

// The weapon store on the game scene: paging, level locks, buying a weapon and its
// ammunition, too few coins turning the purchase into the coins-video offer.

namespace {

class WeaponStoreTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        UseAds(platform::LocalAdService::Outcome::Finished);
    }
    void TearDown() override {
        platform::AdService::SetInstance(nullptr);
        CoreFixture::TearDown();
    }
    static void UseAds(platform::LocalAdService::Outcome outcome) {
        platform::AdService::SetInstance(std::make_unique<platform::LocalAdService>(outcome, true));
    }
    // The store open on `storeNumber` with `coins` at `level`.
    GUIControls& Open(int storeNumber, int coins, int level) {
        GUIControls& g = StartPlaying();
        g.PlayerLevel = level;
        GUIControls::TotalCoins = coins;
        g.OnShowWeaponStore(storeNumber);
        return g;
    }
    // Advert results land between frames.
    void AdvertFrame() {
        platform::AdService::Instance().Update();
        Frames(1);
    }
};

}  // namespace

TEST_F(WeaponStoreTest, PagesShowPriceOrLockAndPagingWraps) {
    struct Case {
        int store, level;
        const char* label;
        const char* price;
        bool interactable;
    } cases[] = {
        {1, 1, "Buy Ammo", "Price: $500", true},         // the pistol is never sold as a weapon
        {2, 1, "Buy Weapon", "Price: $7000", true},
        {3, 2, "LOCKED", "Requires Level 3", false},
        {3, 3, "Buy Weapon", "Price: $7500", true},
        {5, 3, "LOCKED", "Requires Level 4", false},
        {7, 4, "LOCKED", "Requires Level 5", false},
        {10, 6, "LOCKED", "Requires Level 7", false},
        {10, 7, "Buy Weapon", "Price: $24000", true},
    };
    GUIControls& g = StartPlaying();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        g.PlayerLevel = c.level;
        g.OnShowWeaponStore(c.store);
        EXPECT_EQ(g.BuyWeaponLabel->text, c.label);
        EXPECT_EQ(g.StorePriceText->text, c.price);
        EXPECT_EQ(g.BuyWeapon->interactable(), c.interactable);
        // One picture shows besides the frame: the weapon's own.
        int shown = 0;
        for (platform::Transform* t : g.WeaponTextures->transform().children()) shown += t->gameObject().activeSelf();
        EXPECT_EQ(shown, 2);
        EXPECT_TRUE(g.WeaponTextures->transform().GetChild(c.store)->gameObject().activeSelf());
    }
    g.OnShowWeaponStore(1);
    g.OnPrevWeaponClick();
    EXPECT_EQ(GUIControls::StoreWeaponInt, 10);
    g.OnNextWeaponClick();
    EXPECT_EQ(GUIControls::StoreWeaponInt, 1);
    EXPECT_FLOAT_EQ(g.WeaponStoreSliders[0]->value(), 22);  // the pistol's damage bar
    EXPECT_EQ(GUIControls::TimeScale, 0);
    g.OnWeaponStoreXClick();
    EXPECT_FALSE(g.WeaponStore->activeSelf());
    EXPECT_EQ(GUIControls::TimeScale, 1);
}

TEST_F(WeaponStoreTest, BuyingAWeaponGivesItsFirstAmmunitionAndAmmoAddsTheSameAgain) {
    GUIControls& g = Open(8, 40000, 3);  // the M700: clip size 2
    platform::Analytics::Instance().ClearEvents();
    g.BuyWeapon->Press();
    EXPECT_EQ(g.WeaponConfirmationText1->text, "Buy Weapon");
    EXPECT_EQ(g.WeaponConfirmationText2->text, "Buy this weapon\nfor $15000?");
    g.BuyWeaponYes->Press();
    EXPECT_EQ(GUIControls::TotalCoins, 25000);
    EXPECT_EQ(GunIK::OwnWeapon[7], 1);
    EXPECT_EQ(GunIK::M700Ammo, 2);
    EXPECT_EQ(GunIK::M700Clips, 10);
    EXPECT_FALSE(g.WeaponConfirmation->activeSelf());
    EXPECT_EQ(g.BuyWeaponLabel->text, "Buy Ammo");
    EXPECT_EQ(g.StoreAmmoText->text, "Total Ammo:\n2/10");
    EXPECT_EQ(g.CoinsText->text, "$25000");
    // Ammunition: 2 more loaded are capped at the clip, 10 more clips.
    g.BuyWeapon->Press();
    EXPECT_EQ(g.WeaponConfirmationText2->text, "Buy ammo for $2000?");
    g.BuyWeaponYes->Press();
    EXPECT_EQ(GUIControls::TotalCoins, 23000);
    EXPECT_EQ(GunIK::M700Ammo, 2);
    EXPECT_EQ(GunIK::M700Clips, 20);
    // Only the weapon purchase is reported, with its store number.
    int sent = 0;
    for (const auto& e : platform::Analytics::Instance().Events())
        if (e.name == "OnBuyWeaponClick") {
            ++sent;
            EXPECT_EQ(std::get<int>(e.fields.at("OnBuyWeaponClick")), 8);
        }
    EXPECT_EQ(sent, 1);
}

TEST_F(WeaponStoreTest, TooFewCoinsOrALockSellNothing) {
    // Too few coins for the weapon, and for the ammunition of an owned one: the video offer.
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned);
        GUIControls& g = Open(2, owned ? 999 : 6999, 1);
        if (owned) {
            GunIK::OwnWeapon[1] = 1;
            g.UpdateStoreWeapons();
        }
        g.BuyWeapon->Press();
        EXPECT_EQ(g.WeaponConfirmationText1->text, "Watch Video");
        EXPECT_EQ(g.WeaponConfirmationText2->text, "Watch a quick video\nto earn $5000?");
        const int before = GUIControls::TotalCoins;
        g.BuyWeaponYes->Press();  // the coins video starts instead of a purchase
        EXPECT_FALSE(g.WeaponConfirmation->activeSelf());
        EXPECT_EQ(GunIK::OwnWeapon[1], owned ? 1 : 0);
        EXPECT_EQ(GunIK::M10Clips, 0);
        AdvertFrame();
        EXPECT_EQ(GUIControls::TotalCoins, before + 5000);
        EXPECT_EQ(g.StoreCoinsText->text, std::string("$").append(std::to_string(before + 5000)));
        EXPECT_EQ(g.BuyWeaponLabel->text, owned ? "Buy Ammo" : "Buy Weapon");
        EXPECT_EQ(GUIControls::TimeScale, 0);  // still in the store
        g.OnWeaponStoreXClick();
    }
    // A locked weapon: the button and its handler do nothing.
    GUIControls& g = Open(3, 50000, 2);
    g.OnBuyWeaponClick();
    EXPECT_FALSE(g.WeaponConfirmation->activeSelf());
    g.ShowWeaponConfirmation(0);  // even a confirmation left open cannot buy it
    g.OnBuyWeaponYesClick();
    EXPECT_EQ(GUIControls::TotalCoins, 50000);
    EXPECT_EQ(GunIK::OwnWeapon[2], 0);
}

// A coins video asked for from the store that fails or is skipped leaves the game paused
// under the store, which stays open.
TEST_F(WeaponStoreTest, AFailedStoreVideoKeepsTheStorePaused) {
    for (auto outcome : {platform::LocalAdService::Outcome::Failed, platform::LocalAdService::Outcome::Skipped}) {
        UseAds(outcome);
        GUIControls& g = Open(2, 100, 1);
        g.BuyWeapon->Press();
        g.BuyWeaponYes->Press();
        AdvertFrame();
        EXPECT_TRUE(g.WeaponStore->activeSelf());
        EXPECT_EQ(GUIControls::TimeScale, 0);
        EXPECT_EQ(platform::Time::timeScale(), 0);
        EXPECT_EQ(GUIControls::TotalCoins, 100);
        g.WeaponStoreX->Press();
        EXPECT_EQ(platform::Time::timeScale(), 1);
    }
}
