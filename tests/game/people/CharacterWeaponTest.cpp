/*
 * Places armed officers near the player, lets frames run and judges them by their bullets, their
 * position and the player's losses. Armed gives an officer a known firing range, so that each test
 * can put it inside or outside that range. A full magazine of 5 means that no shot was fired, and
 * a lower count shows firing.
 */
#include <gtest/gtest.h>

#include "PeopleFixture.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Ref.h"

using platform::SceneObject;
using platform::Vector3;

class CharacterWeaponTest : public PeopleFixture {
protected:
    // The range is written after the first frame, when the officer already has one of its own
    // between 4 and 8. Fixing it makes the distances in the tests exact.
    CharacterWeapon& Armed(Vector3 at, float distance) {
        SceneObject& o = Officer(at);
        Frames(1);
        auto& w = *o.GetComponent<CharacterWeapon>();
        w.PlayerDistance = distance;
        return w;
    }
};

TEST_F(CharacterWeaponTest, AtLevelTwoOrBelowEveryOfficerCarriesThePistol) {
    Start();
    GUIControls::CrimeLevel = 2;
    // Twelve officers stand 1 m apart, from x = -6 to 5, so the check on weapon and range does not
    // rest on a single one.
    for (int i = 0; i < 12; ++i) {
        SceneObject& o = Officer({static_cast<float>(i) - 6, kGroundY, 8});
        Frames(1);
        auto& w = *o.GetComponent<CharacterWeapon>();
        EXPECT_EQ(w.WeaponInt, 0);
        EXPECT_TRUE(w.Gun->activeSelf());
        EXPECT_FALSE(w.M4->activeSelf());
        EXPECT_FALSE(w.AK->activeSelf());
        EXPECT_GE(w.PlayerDistance, 4);
        EXPECT_LE(w.PlayerDistance, 8);
    }
}

TEST_F(CharacterWeaponTest, NeverFiresBeyondItsDistanceButWalksCloserFirst) {
    Start();
    CharacterWeapon& w = Armed({0, kGroundY, 7}, 6);
    const float z0 = w.transform().position().z;
    Seconds(0.4f);
    EXPECT_EQ(w.TotalBullets, 5) << "no shot from 7 m";
    EXPECT_LT(w.transform().position().z, z0) << "it walks towards the player";
    EXPECT_GT(w.GetComponent<platform::Animator>()->GetFloat("GoForward"), 0.5f);
    EXPECT_NEAR(w.transform().eulerAngles().y, 180, 1) << "facing the player";
    Seconds(3);
    // Range 6 plus 0.2 of slack: the officer stops about where it can fire and does not walk right
    // up to the player.
    EXPECT_LT(Vector3::Distance(w.transform().position(), w.PlayerPos), 6.2f);
    EXPECT_LT(w.TotalBullets, 5) << "and fires once near enough";
}

TEST_F(CharacterWeaponTest, PistolMagazineTakesAtLeastTwoSecondsAndTheReloadOneSevenMore) {
    Start();
    CharacterWeapon& w = Armed({0, kGroundY, 3}, 6);
    int frames = 0;
    // The limit of 1000 frames, about 17 s, ends the loop even if the officer never empties its
    // magazine.
    while (w.TotalBullets > 0 && frames < 1000) {
        Frames(1);
        ++frames;
    }
    const float emptied = frames / 60.0f;
    // The first shot after 0.5 s, then four more 0.4 to 0.9 s apart.
    EXPECT_GE(emptied, 0.5f + 4 * 0.4f - 0.05f);
    EXPECT_LE(emptied, 0.5f + 4 * 0.9f + 0.05f);
    int reload = 0;
    while (w.TotalBullets == 0 && reload < 1000) {
        Frames(1);
        ++reload;
    }
    // 1.7 s is 102 frames, with 3 frames allowed either way. The count then goes from 0 straight
    // to 5, so the magazine is refilled in one step.
    EXPECT_NEAR(reload / 60.0f, 1.7f, 0.05f);
    EXPECT_EQ(w.TotalBullets, 5);
}

TEST_F(CharacterWeaponTest, ShotsHitThePlayerAboutOneInFiveOnFootAndNeverThroughAWall) {
    Start();
    // A total this large cannot run out during the test, so the player stays alive as a target and
    // the losses can be read as a difference.
    hub().PlayerTotals = 100000;
    CharacterWeapon& w = Armed({0, kGroundY, 3}, 6);
    Seconds(120);
    const int lost = 100000 - hub().PlayerTotals;
    // About 170 shots in two minutes, a fifth hitting for 1 to 4.
    EXPECT_GT(lost, 30);
    EXPECT_LT(lost, 200);
    // A wall between them: no shot gets through.
    SceneObject& wall = scene().CreateObject("Wall");
    wall.SetLayer(content::layers::Environment);
    // Halfway between the officer at z = 3 and the player, and wide enough to cover the line
    // between them.
    wall.transform().SetPosition({0, kGroundY + 1, 1.5f});
    wall.AddComponent<platform::BoxCollider>()->SetSize({6, 3, 0.3f});
    Frames(1);
    const int before = hub().PlayerTotals;
    // A magazine and its reload take at most about 5.8 s, so 30 s covers at least five rounds of
    // firing at the wall.
    Seconds(30);
    EXPECT_EQ(hub().PlayerTotals, before);
    (void)w;
}

TEST_F(CharacterWeaponTest, WhileThePlayerSwimsItStandsButStillFiresInRange) {
    Start();
    CharacterWeapon& w = Armed({0, kGroundY, 12}, 6);
    CharacterWeapon::PlayerSwimming = true;
    const Vector3 at = w.transform().position();
    Seconds(3);
    EXPECT_NEAR(w.transform().position().x, at.x, 1e-4f);
    EXPECT_NEAR(w.transform().position().z, at.z, 1e-4f);
    EXPECT_EQ(w.GetComponent<platform::Animator>()->GetFloat("GoForward"), 0);
    EXPECT_EQ(w.TotalBullets, 5) << "the player is out of its range";
    // Neither of them has moved, so the distance is still about 12 m. Raising the range from 6 to
    // 20 is what brings the player within reach.
    w.PlayerDistance = 20;
    Seconds(2);
    EXPECT_LT(w.TotalBullets, 5);
}
