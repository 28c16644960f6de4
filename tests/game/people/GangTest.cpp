/*
 * Checks that hits on a gang member lead to death, a dropped gun and one payment, and that a
 * helicopter comes down after its pilot dies. Damage goes straight into the member's hit method,
 * and the results are read from the animator, the shared coin total and the scene.
 */
#include <gtest/gtest.h>

#include "PeopleFixture.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Ref.h"
#include "world/GangMemberScript.h"
#include "world/GangsterHelicopter.h"

using platform::SceneObject;
using platform::Vector3;

class GangTest : public PeopleFixture {};

TEST_F(GangTest, AGangMemberShotDeadDropsItsGunPaysAndIsCountedOnce) {
    Start();
    SceneObject& m = Spawn(content::templates::kGangMemberPrefab, {0, kGroundY, 10});
    auto& g = *m.GetComponent<GangMemberScript>();
    g.Mission = 4;
    Frames(2);
    EXPECT_TRUE(m.GetComponent<platform::Animator>()->GetBool("Aiming")) << "members of missions above 3 aim";
    // One hit of 60 must leave the member alive and the second, 120 in all, must kill.
    g.OnEnemyHit(60);
    EXPECT_FALSE(g.Killed);
    const int coins = GUIControls::TotalCoins;
    // Taken before the fatal hit, while the member still holds the gun; the Ref later tells when
    // the gun is destroyed.
    platform::Ref<SceneObject> gun = g.Gun1.get();
    g.OnEnemyHit(60);
    Frames(1);
    EXPECT_TRUE(g.Killed);
    EXPECT_TRUE(m.GetComponent<platform::Animator>()->GetBool("Killed2"));
    EXPECT_GE(GUIControls::TotalCoins - coins, 5);
    EXPECT_LE(GUIControls::TotalCoins - coins, 49);
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->transform().parent(), nullptr);
    const int paid = GUIControls::TotalCoins;
    Seconds(3.5f);
    EXPECT_EQ(GUIControls::TotalCoins, paid) << "paid once";
    EXPECT_FALSE(gun) << "the dropped gun goes after 3 s";
}

TEST_F(GangTest, TheHelicopterHoversAndFallsOnceItsPilotIsKilled) {
    Start();
    SceneObject& h = Spawn(content::templates::kGangsterHelicopterPrefab, {0, kGroundY + 1, 40});
    auto& heli = *h.GetComponent<GangsterHelicopter>();
    Seconds(12);
    const float y = h.transform().position().y;
    EXPECT_GT(y, kGroundY + 8) << "it climbs towards its hover height";
    // The ceiling is the spawn height of 5 plus PosY, with 2 m allowed for overshoot.
    EXPECT_LT(y, kGroundY + 1 + heli.PosY + 2);
    EXPECT_NEAR(heli.RotorVelocity, 1000, 1);
    auto* pilot = heli.Gangster->GetComponent<GangMemberScript>();
    pilot->OnEnemyHit(500);
    Frames(2);
    EXPECT_TRUE(heli.Killed) << "the pilot's death marks the helicopter";
    Seconds(3);
    EXPECT_LT(h.transform().position().y, y - 3) << "and it falls";
    EXPECT_LT(heli.RotorVelocity, 600);
}
