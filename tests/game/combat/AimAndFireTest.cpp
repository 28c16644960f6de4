#include <gtest/gtest.h>

#include "game/combat/WeaponsFixture.h"
#include "player/CameraControls.h"
#include "world/CharacterScript.h"

namespace {

int Holes(platform::Scene& s, const char* target) {
    int n = 0;
    platform::SceneObject* t = s.Find(target);
    if (!t) return -1;
    for (platform::Transform* part : t->transform().children())
        for (platform::Transform* c : part->children())
            if (c->gameObject().name() == "BulletHit(Clone)" && !c->gameObject().destroyPending()) ++n;
    return n;
}

TEST_F(WeaponsFixture, ShotgunAtAPracticeTargetSpendsAShellPerIntervalAndLeavesHoles) {
    prefs().SetInt("OwnWeapon3", 1);
    prefs().SetInt("BM4Ammo", 8);
    prefs().SetInt("BM4Clips", 2);
    Play();
    hub().OnWeaponButtonClick();
    Face("PracticeTarget2");
    Aim();
    ASSERT_TRUE(GunIK::IsAiming);
    ASSERT_TRUE(gun().WeaponButtons->activeSelf());
    // Held for 0.8 s: a shot at once and one after the 0.7 s interval.
    GunIK::GunButtonClicked = true;
    Seconds(0.8f);
    GunIK::GunButtonClicked = false;
    EXPECT_EQ(GunIK::BM4Ammo, 6);
    EXPECT_EQ(Holes(scene(), "PracticeTarget2"), 2);
    EXPECT_GT(CameraOrbit::FireVector, 0);  // the camera kicked
    // The holes ride on the board and go after 10 s.
    Seconds(10.2f);
    EXPECT_EQ(Holes(scene(), "PracticeTarget2"), 0);
    EXPECT_EQ(gun().AmmoText->text, "6/2");
}

TEST_F(WeaponsFixture, MachinePistolFiresEverySixthFrameAtSixtyFramesASecond) {
    prefs().SetInt("OwnWeapon1", 1);
    prefs().SetInt("M10Ammo", 24);
    Play();
    hub().OnWeaponButtonClick();
    Aim();
    GunIK::GunButtonClicked = true;
    Frames(60);
    GunIK::GunButtonClicked = false;
    EXPECT_EQ(GunIK::M10Ammo, 14);
}

TEST_F(WeaponsFixture, AimButtonRefusedInTheAir) {
    Play();
    gun().animator->SetBool("OnGround", false);
    hub().OnAimButtonClick();
    EXPECT_FALSE(GunIK::SetAim);
}

TEST_F(WeaponsFixture, EnemyShotLosesHealthByHitHeight) {
    prefs().SetInt("OwnWeapon3", 1);
    prefs().SetInt("BM4Ammo", 8);
    platform::Vector3 feet;
    Play([&](platform::Scene& s) {
        platform::SceneObject* p = s.Find("Player");
        feet = p->transform().position();
        platform::SceneObject& e = Enemy(s, "Enemy1", feet + platform::Vector3(5, 0, 0));
        e.AddComponent<CharacterScript>();
    });
    hub().OnWeaponButtonClick();
    Face("Enemy1");
    Aim();
    FireOnce();
    auto* enemy = scene().Find("Enemy1")->GetComponent<CharacterScript>();
    // About 5 m: 55 at most, scaled down by the height where it hit (the body's pivot is at the feet).
    EXPECT_LT(enemy->CharacterTotals, 100);
    EXPECT_GE(enemy->CharacterTotals, 45);
    EXPECT_EQ(Holes(scene(), "Enemy1"), 0);  // no holes on people
}

TEST_F(WeaponsFixture, LockTakesAnEnemyAtTheCrosshairAndLetsGo) {
    platform::Vector3 feet;
    Play([&](platform::Scene& s) {
        feet = s.Find("Player")->transform().position();
        Enemy(s, "Enemy1", feet + platform::Vector3(6, 0, 0));
    });
    platform::Transform& enemy = scene().Find("Enemy1")->transform();
    Face("Enemy1");
    Aim();
    EXPECT_TRUE(gun().LockAim);
    EXPECT_EQ(gun().RotationTarget.get(), &enemy);
    EXPECT_TRUE(CameraControls::LockAim);

    // Nearer than 1.5 m: released; the first pause after start-up ends at once.
    enemy.SetPosition(feet + platform::Vector3(1.2f, 0, 0));
    Frames(1);
    EXPECT_FALSE(gun().LockAim);
    EXPECT_EQ(gun().RotationTarget.get(), nullptr);
    enemy.SetPosition(feet + platform::Vector3(6, 0, 0));
    Face("Enemy1");
    Frames(2);
    EXPECT_TRUE(gun().LockAim);

    // A view drag releases it; now the pause lasts 0.3 s.
    CameraControls& look = *scene().Find("LookArea")->GetComponent<CameraControls>();
    look.ApplyDrag({40, 0});
    look.ApplyDrag({0, 0});  // the finger holds still again
    EXPECT_FALSE(gun().LockAim);
    EXPECT_FALSE(CameraControls::LockAim);
    Face("Enemy1");
    Seconds(0.2f);
    EXPECT_FALSE(gun().LockAim);
    Seconds(0.2f);
    EXPECT_TRUE(gun().LockAim);

    // The enemy's death releases it (the enemy calls ResetLock), and a lowered weapon takes none.
    gun().ResetLock();
    EXPECT_FALSE(gun().LockAim);
    hub().OnAimButtonClick();
    Seconds(0.5f);
    EXPECT_FALSE(GunIK::IsAiming);
    EXPECT_FALSE(gun().LockAim);
}

TEST_F(WeaponsFixture, CrouchLowersTheWeaponAndStandingRaisesItAgain) {
    Play();
    Aim();
    ASSERT_TRUE(GunIK::IsAiming);
    gun().OnCrouchButtonClick();
    Frames(2);
    EXPECT_TRUE(GunIK::Crouching);
    EXPECT_FALSE(GunIK::IsAiming);
    EXPECT_TRUE(gun().CrouchAim);
    gun().OnCrouchButtonClick();
    Frames(2);
    EXPECT_FALSE(GunIK::Crouching);
    EXPECT_TRUE(GunIK::IsAiming);
}

TEST_F(WeaponsFixture, VehicleEntryPutsTheWeaponAway) {
    Play();
    Aim();
    gun().OnCrouchButtonClick();
    Frames(2);
    GunIK::EnterCar = true;
    Frames(1);
    EXPECT_FALSE(GunIK::IsAiming);
    EXPECT_FALSE(GunIK::Crouching);
    EXPECT_FALSE(GunIK::EnterCar);
    EXPECT_FALSE(gun().WeaponButtons->activeSelf());
}

}  // namespace
