#include <gtest/gtest.h>

#include <vector>

#include "combat/WeaponTable.h"
#include "game/combat/WeaponsFixture.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"

namespace {

TEST(WeaponTable, DamageFallsOffWithDistance) {
    struct Case {
        int weapon;
        float distance;
        int damage;
    };
    const Case cases[] = {
        {0, 1, 24},  {0, 0.2f, 24}, {0, 12, 12}, {0, 21, 2},  {0, 40, 2},   // pistol: full, half, floor
        {3, 5, 55},  {3, 1, 100},   {3, 10, 10}, {3, 26, 10},                // BM4: short fall-off
        {4, 5, 83},                                                          // M500
        {9, 1, 270}, {9, 12, 135},  {9, 240, 135},                           // M82 never below half
        {7, 23, 75},
    };
    for (const Case& c : cases)
        EXPECT_EQ(weapons::Damage(c.weapon, c.distance), c.damage) << "weapon " << c.weapon << " at " << c.distance;
    EXPECT_EQ(weapons::Damage(-1, 1), 0);
    EXPECT_EQ(weapons::Damage(10, 1), 0);
}

TEST(WeaponTable, CarDecalScaleToleratesRoundedScales) {
    struct Case {
        float scale, size;
    };
    const Case cases[] = {{1, 0.05f}, {0.9999f, 0.05f}, {1.0001f, 0.05f}, {1.01f, 0.1f}, {1.0099f, 0.1f},
                          {1.05f, 0.15f}, {0.5f, 0.15f}, {20, 0.005f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(weapons::CarDecalScale(c.scale), c.size) << "scale " << c.scale;
}

TEST_F(WeaponsFixture, StoredKeysGiveOwnershipAndCounts) {
    prefs().SetInt("OwnWeapon3", 1);
    prefs().SetInt("OwnWeapon7", 1);
    prefs().SetInt("BM4Ammo", 8);
    prefs().SetInt("BM4Clips", 2);
    prefs().SetInt("GunAmmo", 4);  // with no pistol clips stored the pistol starts full
    Play();
    EXPECT_EQ(GunIK::OwnWeapon, (std::vector<int>{1, 0, 0, 1, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(GunIK::BM4Ammo, 8);
    EXPECT_EQ(GunIK::BM4Clips, 2);
    EXPECT_EQ(GunIK::PistolAmmo, 10);
    EXPECT_EQ(GunIK::PistolClips, 2);
    EXPECT_EQ(gun().AmmoText->text, "10/2");
    for (int i = 0; i < weapons::kCount; ++i) EXPECT_EQ(Weapon(i)->activeSelf(), i == 0) << i;
}

TEST_F(WeaponsFixture, WeaponButtonSkipsWeaponsNotOwned) {
    prefs().SetInt("OwnWeapon3", 1);
    prefs().SetInt("OwnWeapon9", 1);
    Play();
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        hub().OnWeaponButtonClick();
        Frames(1);
        seen.push_back(GunIK::GunInt);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 9, 0, 3}));
    EXPECT_TRUE(Weapon(3)->activeSelf());
    EXPECT_FALSE(Weapon(0)->activeSelf());
    EXPECT_TRUE(gun().ikActive);  // a two-handed weapon is held with both hands at rest too
    // Only the selected weapon's picture shows in the weapon box.
    platform::SceneObject* box = scene().Find("WeaponBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->transform().Find("Weapon4")->gameObject().GetComponent<platform::Image>()->enabled());
    EXPECT_FALSE(box->transform().Find("Weapon1")->gameObject().GetComponent<platform::Image>()->enabled());

    // The scope behaviour is on exactly while a rifle is selected.
    hub().OnWeaponButtonClick();
    EXPECT_EQ(GunIK::GunInt, 9);
    EXPECT_TRUE(scope().enabled());
    hub().OnWeaponButtonClick();
    EXPECT_FALSE(scope().enabled());
}

TEST_F(WeaponsFixture, OnlyThePistolKeepsThePistol) {
    Play();
    hub().OnWeaponButtonClick();
    EXPECT_EQ(GunIK::GunInt, 0);
    EXPECT_TRUE(Weapon(0)->activeSelf());
}

TEST_F(WeaponsFixture, ReloadPaths) {
    prefs().SetInt("OwnWeapon3", 1);
    Play();
    hub().OnWeaponButtonClick();
    ASSERT_EQ(GunIK::GunInt, 3);

    // A partial clip: the cartridges left are lost, one spare clip goes.
    GunIK::BM4Ammo = 3;
    GunIK::BM4Clips = 2;
    gun().OnReloadButtonClick();
    EXPECT_EQ(GunIK::BM4Ammo, 10);
    EXPECT_EQ(GunIK::BM4Clips, 1);
    EXPECT_TRUE(GunIK::Reloading);
    EXPECT_TRUE(gun().ReloadClip->activeSelf());
    // The button does nothing while a reload runs.
    gun().OnReloadButtonClick();
    EXPECT_EQ(GunIK::BM4Clips, 1);
    Seconds(2.1f);
    EXPECT_FALSE(GunIK::Reloading);
    EXPECT_FALSE(gun().ReloadClip->activeSelf());
    EXPECT_FLOAT_EQ(gun().ReloadTimer, 2);

    // No spare clips: nothing reloads and no count goes negative.
    GunIK::BM4Ammo = 0;
    GunIK::BM4Clips = 0;
    gun().OnReloadButtonClick();
    EXPECT_FALSE(GunIK::Reloading);
    EXPECT_EQ(GunIK::BM4Ammo, 0);
    EXPECT_EQ(GunIK::BM4Clips, 0);
    EXPECT_EQ(gun().AmmoText->text, "0/0");

    // At the target range the pistol's clips are not spent.
    GunIK::GunInt = 0;
    GunStoreScript::TargetEntered = true;
    GunIK::PistolAmmo = 4;
    gun().SetPistol();
    EXPECT_EQ(GunIK::PistolAmmo, 10);
    const int clips = GunIK::PistolClips;
    gun().ReloadWeapon();
    EXPECT_EQ(GunIK::PistolClips, clips);
}

TEST_F(WeaponsFixture, ReloadDuringAimBlocksFiringUntilItEnds) {
    prefs().SetInt("OwnWeapon3", 1);
    prefs().SetInt("BM4Ammo", 5);
    prefs().SetInt("BM4Clips", 2);
    Play();
    hub().OnWeaponButtonClick();
    Aim();
    ASSERT_TRUE(GunIK::IsAiming);
    gun().OnReloadButtonClick();
    ASSERT_TRUE(GunIK::Reloading);
    // The aim button and the weapon button are refused during a reload.
    hub().OnAimButtonClick();
    hub().OnWeaponButtonClick();
    Frames(1);
    EXPECT_TRUE(GunIK::IsAiming);
    EXPECT_EQ(GunIK::GunInt, 3);
    FireOnce();
    EXPECT_EQ(GunIK::BM4Ammo, 10);
    EXPECT_EQ(gun().ShotsFired, 0);
    Seconds(2.1f);
    EXPECT_FALSE(GunIK::Reloading);
    EXPECT_TRUE(GunIK::IsAiming);
    FireOnce();
    EXPECT_EQ(GunIK::BM4Ammo, 9);
    // Held fire with an emptied clip reloads by itself when spare clips remain.
    GunIK::BM4Ammo = 1;
    Seconds(0.8f);
    FireOnce();
    EXPECT_EQ(GunIK::BM4Ammo, 10);
    EXPECT_EQ(GunIK::BM4Clips, 0);
    EXPECT_TRUE(GunIK::Reloading);
}

// A scene that lost weapon objects warns once, naming them, and leaves their slots empty.
class MissingWeapons : public WeaponsFixture {};

TEST_F(MissingWeapons, FewerThanTenWeaponsWarnOnceAndStayEmpty) {
    std::vector<std::string> warnings;
    auto handle = platform::Log::AddListener([&](const std::string& m, const std::string&, platform::LogType t) {
        if (t == platform::LogType::Warning && m.find("GunIK") != std::string::npos) warnings.push_back(m);
    });
    prefs().SetInt("OwnWeapon5", 1);
    prefs().SetInt("OwnWeapon8", 1);
    Play([](platform::Scene& s) {
        platform::SceneObject* player = s.Find("Player");
        for (const char* n : {"M4", "SDV", "M82"})
            for (platform::Transform* t : player->GetComponentsInChildren<platform::Transform>(true))
                if (t->gameObject().name() == n) {
                    s.DestroyImmediate(&t->gameObject());
                    break;
                }
    });
    platform::Log::RemoveListener(handle);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("M4, SDV, M82"), std::string::npos) << warnings[0];
    EXPECT_EQ(Weapon(5), nullptr);
    EXPECT_NE(Weapon(6), nullptr);
    // Selecting a missing weapon changes the index and nothing else.
    hub().OnWeaponButtonClick();
    EXPECT_EQ(GunIK::GunInt, 5);
    Aim();
    GunIK::M4Ammo = 3;
    FireOnce();
    Frames(5);
    hub().OnWeaponButtonClick();
    EXPECT_EQ(GunIK::GunInt, 8);
    hub().OnWeaponButtonClick();
    EXPECT_EQ(GunIK::GunInt, 0);
}

}  // namespace
