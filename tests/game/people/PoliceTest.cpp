/*
 * Covers the police response: kills raise the crime level, the level sets the spawner's limits and
 * timers, and quiet time lowers it again. Officers are placed round the player, removed when far
 * away or called off, and counted when killed. The hub holds the current level and the coins,
 * while the spawner holds the number of officers out and the kills since level zero; most cases
 * change one side and check the other. Timers are passed by running simulated seconds just short
 * of or just beyond their limits.
 */
#include <gtest/gtest.h>

#include "PeopleFixture.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "world/PeopleState.h"

using platform::Ref;
using platform::SceneObject;
using platform::Vector3;

class PoliceTest : public PeopleFixture {};

TEST_F(PoliceTest, KillsSinceLevelZeroSetTheLevel) {
    const struct {
        // The rows sit on both sides of the upper thresholds: 9 and 10, 23 and 24, 49 and 50.
        int kills, level;
    } table[] = {{0, 0}, {1, 1}, {2, 2}, {9, 2}, {10, 3}, {23, 3}, {24, 4}, {49, 4}, {50, 5}, {200, 5}};
    for (auto c : table) EXPECT_EQ(SpawnPolice::LevelForKills(c.kills), c.level) << c.kills << " kills";
}

TEST_F(PoliceTest, PoliceKillsRaiseTheLevelAndADecayedLevelComesBackWithTheNextKill) {
    Start();
    SpawnPolice& sp = police();
    sp.OnEnemyKill();
    EXPECT_EQ(GUIControls::CrimeLevel, 1);
    EXPECT_EQ(sp.MaxEnemies, 3);
    sp.OnEnemyKill();
    EXPECT_EQ(GUIControls::CrimeLevel, 2);
    // Starts at 2 because two kills are already made, so `i` is the running total and the loop
    // ends with 10 kills.
    for (int i = 2; i < 10; ++i) sp.OnEnemyKill();
    EXPECT_EQ(GUIControls::CrimeLevel, 3);
    EXPECT_FLOAT_EQ(sp.KillTimer, 90);
    for (int i = 10; i < 30; ++i) sp.OnEnemyKill();
    EXPECT_EQ(GUIControls::CrimeLevel, 4);
    // Two quiet spells bring it down to 2; one more kill sets the level of all 31 kills.
    Seconds(140.2f);
    EXPECT_EQ(GUIControls::CrimeLevel, 3);
    Seconds(90.2f);
    EXPECT_EQ(GUIControls::CrimeLevel, 2);
    // Decay lowers the level but keeps the kill total. Kill 31 falls in the band from 24 to 49, so
    // the level jumps from 2 to 4 rather than to 3.
    sp.OnEnemyKill();
    EXPECT_EQ(GUIControls::CrimeLevel, 4);
    EXPECT_EQ(sp.MaxEnemies, 7);
}

TEST_F(PoliceTest, StarsFollowTheLevelAndTheSpawnerTakesTheLevelsValues) {
    Start();
    SceneObject& stars = scene().CreateObject("CrimeLevels");
    for (int i = 0; i < 5; ++i) scene().CreateObject("Star", &stars.transform()).AddComponent<platform::Image>();
    // The hub needs the stars before the level is set, because that call colours them.
    hub().CrimeLevels = &stars;
    hub().SetCrimeLevel(3, false);
    for (int i = 0; i < 5; ++i) {
        const platform::Color c = stars.transform().GetChild(i)->gameObject().GetComponent<platform::Image>()->color;
        // Stars 0 to 2 are yellow for level 3 and the remaining two stay white.
        EXPECT_EQ(c, i < 3 ? platform::Color(1, 1, 0, 1) : platform::Color::white()) << "star " << i;
    }
    EXPECT_EQ(police().CrimeLevel, 3);
    EXPECT_EQ(police().MaxEnemies, 5);
    EXPECT_FLOAT_EQ(police().KillTimer, 90);
    EXPECT_FLOAT_EQ(police().SpawnTimer, 5);
}

TEST_F(PoliceTest, SirenOnRequestEvenWhenTheLevelStaysTheSame) {
    Start();
    auto* siren = scene().Find("PoliceSound")->GetComponent<platform::AudioSource>();
    hub().SetCrimeLevel(1, true);
    EXPECT_EQ(siren->oneShotCount(), 1);
    // Lets the timer run down a little. Otherwise a reloaded timer would look the same as one left
    // alone.
    Frames(10);
    const float killTimer = police().KillTimer;
    hub().SetCrimeLevel(1, true);
    EXPECT_EQ(siren->oneShotCount(), 2) << "plays again";
    EXPECT_FLOAT_EQ(police().KillTimer, killTimer) << "an unchanged level leaves the spawner's timers alone";
}

TEST_F(PoliceTest, QuietLevelOneDecaysToZeroAndAwakeOfficersVanish) {
    Start();
    hub().SetCrimeLevel(1, true);
    // Close to the player, so that only the decay, not the distance rule, can remove the officer.
    Ref<SceneObject> officer = &Officer({3, kGroundY, 5});
    Seconds(49);
    EXPECT_EQ(GUIControls::CrimeLevel, 1);
    auto* siren = scene().Find("PoliceSound")->GetComponent<platform::AudioSource>();
    // Read before the level drops, so the comparison below isolates the decay.
    const int sirens = siren->oneShotCount();
    Seconds(1.5f);
    EXPECT_EQ(GUIControls::CrimeLevel, 0);
    EXPECT_EQ(siren->oneShotCount(), sirens) << "no siren on the way down";
    EXPECT_FALSE(officer);
    EXPECT_EQ(police().TotalEnemies, 0);
    // The kills are forgotten at level zero, so the next kill starts again from level 1.
    EXPECT_EQ(police().TotalEnemiesKilled, 0);
}

TEST_F(PoliceTest, OfficersArePlacedRoundThePlayerUpToTheLevelsLimit) {
    Start();
    camera().SetPosition({0, kGroundY + 2, -2});  // the spawn ring's back half is out of view
    hub().SetCrimeLevel(1, false);
    // Long enough for the spawner to reach its limit of 3 at level 1 and, if it ignored the limit,
    // to go beyond it.
    Seconds(40);
    int officers = 0;
    for (SceneObject* o : scene().FindGameObjectsWithTag("Enemy")) {
        ++officers;
        // 24 m is also the distance beyond which officers are removed.
        EXPECT_LT(Vector3::Distance(o->transform().position(), player().position()), 24);
    }
    EXPECT_EQ(officers, 3);
    EXPECT_EQ(police().TotalEnemies, 3);
    EXPECT_FALSE(CarSpawnScript::CanSpawnPoliceCar) << "no police cars once the officers are all out";
}

TEST_F(PoliceTest, ARingOfOneSpawnPointUsesThatPoint) {
    Start(1);  // the one point lies 9 m ahead of the player, in the camera's view
    SpawnPolice& sp = police();
    ASSERT_EQ(sp.Waypoints.size(), 1u);
    EXPECT_TRUE(sp.PlaceAhead());
    EXPECT_EQ(sp.TotalEnemies, 1);
    EXPECT_NEAR(sp.SpawnPointV3.z, 9, 0.01f);
    // Destroying an object directly does not lower the spawner's count, which is why it reads 2
    // after the second placement.
    for (SceneObject* o : scene().FindGameObjectsWithTag("Enemy")) scene().Destroy(o);
    camera().SetEulerAngles({0, 180, 0});  // now behind the camera
    // Gives the removal and the turned camera time to take effect before the spawner looks for a
    // hidden point.
    Frames(2);
    EXPECT_TRUE(sp.PlaceOutOfSight());
    EXPECT_EQ(sp.TotalEnemies, 2);
    EXPECT_NEAR(sp.SpawnPointV3.z, 9, 0.01f);
}

TEST_F(PoliceTest, NobodyIsPlacedOnARoofOrOnGroundAtThreeMetresOrLess) {
    Start();
    SpawnPolice& sp = police();
    SceneObject& roof = scene().CreateObject("Roof");
    // This layer is not among the spawner's GroundLayers. The street still runs below the roof, so
    // a refusal here shows that what is above the spot matters.
    roof.SetLayer(content::layers::Environment);
    roof.transform().SetPosition({30, 10, 0});
    roof.AddComponent<platform::BoxCollider>()->SetSize({4, 1, 4});
    SceneObject& low = scene().CreateObject("LowRoad");
    low.SetLayer(content::layers::Road);
    // The street is 400 m wide and ends at x = -200. The top of this road is at 2 + 0.5 = 2.5 m,
    // below the 3 m limit.
    low.transform().SetPosition({-250, 2, 0});  // off the street
    low.AddComponent<platform::BoxCollider>()->SetSize({4, 1, 4});
    Frames(2);
    Vector3 ground;
    EXPECT_FALSE(sp.GroundPoint({30, kGroundY, 0}, ground)) << "a roof";
    EXPECT_FALSE(sp.GroundPoint({-250, kGroundY, 0}, ground)) << "road at y 2.5";
    // The counter-check: open street at y = 4 is accepted, so the refusals above are not a blanket
    // no.
    EXPECT_TRUE(sp.GroundPoint({0, kGroundY, 30}, ground));
    EXPECT_NEAR(ground.y, kGroundY, 0.01f);
}

TEST_F(PoliceTest, AnOfficerFarFromThePlayerIsRemovedWithinFourSecondsCountedOnce) {
    Start();
    hub().SetCrimeLevel(1, false);
    police().SpawnTimer = 1000;  // no new officers in this test
    Ref<SceneObject> officer = &Officer({60, kGroundY, 0});  // too far to walk within 24 m in 4 s
    Ref<SceneObject> near = &Officer({4, kGroundY, 4});
    // Replaces the 2 counted by the helper: these two officers and three more that have no object
    // in the scene.
    police().TotalEnemies = 5;  // three more counted elsewhere
    police().SpawnTimerInt = 1000;
    Seconds(4.1f);
    EXPECT_FALSE(officer);
    EXPECT_TRUE(near);
    EXPECT_EQ(police().TotalEnemies, 4);
    // A second full interval shows that one removal is not subtracted twice.
    Seconds(4.1f);
    EXPECT_EQ(police().TotalEnemies, 4);
}

TEST_F(PoliceTest, KillingAnOfficerPaysFlinchesFirstAndCountsForTheCrimeLevel) {
    Start();
    SceneObject& o = Officer({3, kGroundY, 6});
    Frames(2);
    auto& c = *o.GetComponent<CharacterScript>();
    auto& w = *o.GetComponent<CharacterWeapon>();
    auto* a = o.GetComponent<platform::Animator>();
    // The speed parameter decides whether a hit shows: at 0 the officer counts as standing, at 0.5
    // as running.
    a->SetFloat("GoForward", 0);
    c.OnNPCShot(30);
    EXPECT_TRUE(a->GetBool("Hit")) << "a standing officer flinches";
    Seconds(0.2f);
    EXPECT_FALSE(a->GetBool("Hit"));
    a->SetFloat("GoForward", 0.5f);
    c.OnNPCShot(30);
    EXPECT_FALSE(a->GetBool("Hit")) << "a running one does not";
    const int coins = GUIControls::TotalCoins;
    // Fetched before the fatal shot, while the weapon is still selected and attached.
    SceneObject* gun = w.Selected();
    // An officer starts with 100 health. The shots of 30 and 30 left 40, so 50 is enough to kill.
    c.OnNPCShot(50);
    EXPECT_TRUE(c.EnemyKilled);
    EXPECT_TRUE(w.Killed);
    EXPECT_GE(GUIControls::TotalCoins - coins, 5);
    EXPECT_LE(GUIControls::TotalCoins - coins, 49);
    // The helper counted this officer as 1, and its death brings the count back to 0 without a
    // separate removal.
    EXPECT_EQ(police().TotalEnemies, 0);
    EXPECT_EQ(police().TotalEnemiesKilled, 1);
    EXPECT_EQ(GUIControls::CrimeLevel, 1);
    EXPECT_EQ(o.layer(), 0);
    EXPECT_EQ(o.tag(), "Untagged");
    EXPECT_NE(a->GetBool("Killed"), a->GetBool("Killed2"));
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->transform().parent(), nullptr) << "the weapon is dropped";
    EXPECT_NE(gun->GetComponent<platform::RigidBody>(), nullptr);
    // Dead: a second kill pays nothing; the body goes after 5 to 14 seconds.
    const int after = GUIControls::TotalCoins;
    c.OnNPCShot(100);
    EXPECT_EQ(GUIControls::TotalCoins, after);
    Ref<SceneObject> body = &o;
    // Stops just before the shortest delay of 5 s; the next 10 s end at 14.9 s, past the longest
    // of 14 s.
    Seconds(4.9f);
    EXPECT_TRUE(body);
    Seconds(10);
    EXPECT_FALSE(body);
}

TEST_F(PoliceTest, AHeldUpDriverDoesNotCountButItsKillStillPays) {
    Start();
    SceneObject& d = Spawn(content::templates::kEnemyPrefab, {3, kGroundY, 6});
    auto& c = *d.GetComponent<CharacterScript>();
    // This flag marks the driver as someone from a vehicle, and it keeps the kill out of the
    // police total without affecting the payment.
    c.NPC = true;
    Frames(2);
    const int coins = GUIControls::TotalCoins;
    c.OnNPCShot(200);
    EXPECT_GT(GUIControls::TotalCoins, coins);
    EXPECT_EQ(police().TotalEnemiesKilled, 0);
}

TEST_F(PoliceTest, CalledOffSleepingOfficersRemoveThemselvesWhenTheyStart) {
    Start();
    SceneObject& sleeper = Spawn(content::templates::kPolicePrefab, {3, kGroundY, 6});
    // Switched off before any frame has run, so its start-up has not happened yet.
    sleeper.GetComponent<CharacterScript>()->SetEnabled(false);
    Ref<SceneObject> r = &sleeper;
    police().DestroyEnemies();
    // The call only marks a sleeping officer through DestroyPolice; frames may pass without
    // removing it.
    Frames(2);
    EXPECT_TRUE(r);
    EXPECT_TRUE(sleeper.GetComponent<CharacterScript>()->DestroyPolice);
    // Spawn does not count officers, so the count is set by hand to let the removal bring it to 0.
    police().TotalEnemies = 1;
    sleeper.GetComponent<CharacterScript>()->SetEnabled(true);
    Frames(2);
    EXPECT_FALSE(r);
    EXPECT_EQ(police().TotalEnemies, 0);
}

TEST_F(PoliceTest, PeopleAreDescribedUnderTheirKindWithTheirFields) {
    Start();
    SceneObject& officer = Spawn(content::templates::kPolicePrefab, {3, kGroundY, 6});
    SceneObject& walker = Spawn("Pedestrian3", {-3, kGroundY, 6});
    SceneObject& gangster = Spawn(content::templates::kGangsterPrefab, {-6, kGroundY, 6});
    Frames(2);
    EXPECT_EQ(people::Kind(officer), "police");
    EXPECT_EQ(people::Kind(walker), "pedestrian");
    EXPECT_EQ(people::Kind(gangster), "gang");
    // Describe fills a node supplied by the caller, so each person gets a fresh one and fields do
    // not mix.
    platform::StateNode n = platform::StateNode::Object();
    people::Describe(officer, n);
    ASSERT_NE(n.Find("CharacterScript"), nullptr);
    EXPECT_DOUBLE_EQ(n.Find("CharacterScript")->Find("CharacterTotals")->AsDouble(), 100);
    EXPECT_FALSE(n.Find("CharacterWeapon")->Find("Killed")->AsBool());
    platform::StateNode p = platform::StateNode::Object();
    people::Describe(walker, p);
    EXPECT_FALSE(p.Find("CharacterAnimation")->Find("IsKilled")->AsBool());
    EXPECT_FALSE(p.Find("PedestrianHit")->AsBool());
    platform::StateNode counts = platform::StateNode::Object();
    // One officer, one pedestrian and one gangster are in the scene, so each of the three totals
    // must be 1.
    people::CountPeople(scene(), counts);
    EXPECT_EQ(counts.Find("pedestrians")->AsInt(), 1);
    EXPECT_EQ(counts.Find("police")->AsInt(), 1);
    EXPECT_EQ(counts.Find("enemies")->AsInt(), 1);
}
