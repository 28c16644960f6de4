#include "../core/CoreFixture.h"
#include "combat/GunIK.h"
#include "combat/RifleScript.h"
#include "core/SaveGameScript.h"
#include "core/SaveKeys.h"
#include "economy/CameraScript.h"
#include "missions/CompleteMissions.h"
#include "missions/RifleMissions.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/CarScript.h"
#include "world/CharacterScript.h"
#include "world/GangMemberScript.h"

// The nine rifle missions in the city: each played to its end and each lost on the clock, the
// story's gate on the first, and the faults mended on the way (the marker after mission 1, the
// M700's clip, the developer's key). Volumes are entered by handing them to the controller, as
// the player's trigger does.

namespace {

using platform::SceneObject;

SceneObject* ChildNamed(SceneObject* o, const char* name) {
    platform::Transform* t = o ? o->transform().Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

class RifleMissionsTest : public CoreFixture {
protected:
    // The game with rifle mission `n` next; from 6 on the player owns the SDV.
    RifleMissions& StartAt(int n, bool heavyRifle = true) {
        prefs().SetInt(SaveKeys::CurrentRifleMission, n);
        StartPlaying();
        if (heavyRifle && n >= 6) GunIK::OwnWeapon[8] = 1;
        return rifle();
    }
    RifleMissions& rifle() { return *RifleMissions::Find(); }
    SceneObject* group() { return rifle().Missions[static_cast<size_t>(RifleMissions::CurrentMission - 1)].get(); }
    SceneObject* player() { return hub().Player.get(); }
    void Enter(SceneObject* volume) {
        ASSERT_NE(volume, nullptr);
        ASSERT_TRUE(volume->activeInHierarchy()) << volume->name();
        if (volume->name() == "RifleMissionsPointred") RifleMissions::CompletingRifleMissions = true;
        rifle().OnEnterPointred(*volume->GetComponent<platform::Collider>());
        Frames(1);
    }
    void Enter(const char* name) { Enter(ChildNamed(group(), name)); }
    // From the marker through the start dialog to the entry (and the rifle and the firing
    // position where the mission has them).
    void PlayUpToTargets(int n) {
        Enter(rifle().Pointred.get());
        ASSERT_TRUE(rifle().RifleMissionsGUI->activeSelf());
        EXPECT_EQ(rifle().RifleMissionsText->text, RifleMissions::StartTextOf(n));
        EXPECT_EQ(GUIControls::TimeScale, 0);
        rifle().OnRifleMissionsGUIClick();
        EXPECT_EQ(GUIControls::TimeScale, 1);
        Enter("EnterPointred");
        Seconds(0.6f);  // the loading screen
        if (n <= 3) {
            Enter("Rifle1");
            EXPECT_EQ(GunIK::GunInt, 7);
            EXPECT_EQ(GunIK::M700Ammo, 2) << "the M700's clip holds two";
        }
        if (n <= 3 || n == 7) Enter("TargetPointred");
    }
    static void Kill(SceneObject* target) {
        ASSERT_NE(target, nullptr);
        if (auto* member = target->GetComponentInChildren<GangMemberScript>()) member->Totals = 0;
        else if (auto* person = target->GetComponent<CharacterScript>()) person->OnNPCShot(1000);
        else if (auto* car = target->GetComponent<CarScript>()) car->CarTotals = -1;
    }
    void KillTargets(int n) {
        RifleMissions& r = rifle();
        switch (n) {
            case 1: Kill(r.Gangster1.get()); break;
            case 2: Kill(r.Gangster2.get()); break;
            case 3: Kill(r.GangsterCar.get()); break;
            case 6: Kill(r.GangsterCar6.get()); break;
            case 8: Kill(r.Heliopter8.get()); break;
            case 7:
                // They come one at a time, 3 to 5 seconds apart.
                for (int k = 0; k < 7; ++k) {
                    Seconds(5.1f);
                    SceneObject* shown = nullptr;
                    for (auto& g : r.Gangsters7)
                        if (g && g->activeInHierarchy() && !g->GetComponent<CharacterScript>()->EnemyKilled) shown = g.get();
                    ASSERT_NE(shown, nullptr) << "gangster " << k + 1;
                    Kill(shown);
                }
                break;
            default:
                for (auto& g : n == 4 ? r.Gangsters4 : n == 5 ? r.Gangsters5 : r.Gangsters9) Kill(g.get());
                break;
        }
        Seconds(2.2f);  // gang members count a second after they fall; mission 6's delay
    }
};

// One case per mission, 1 to 9.
class EachRifleMission : public RifleMissionsTest, public testing::WithParamInterface<int> {};

TEST_P(EachRifleMission, PlaysToItsRewardAndTheMarkerWaitsForTheNext) {
    const int reward[] = {0, 3000, 4000, 5000, 5000, 5000, 5000, 10000, 10000, 10000};
    const int kills[] = {0, 1, 1, 1, 3, 3, 1, 7, 1, 5};
    const int n = GetParam();
    {
        RifleMissions& r = StartAt(n);
        PlayUpToTargets(n);
        EXPECT_EQ(r.RequiredKills, kills[n]);
        EXPECT_TRUE(r.EnteredEnter);
        // Up on the roof for all but 4, 6 and 9, which are shot from the street.
        const float up = player()->transform().position().y;
        if (n == 4 || n == 6 || n == 9) EXPECT_LT(up, 10);
        else EXPECT_GT(up, 12);
        SceneObject* exit = ChildNamed(group(), "ExitPointred");
        KillTargets(n);
        if (n == 1 || n == 2 || n == 3 || n == 5 || n == 7) {
            ASSERT_TRUE(exit->activeInHierarchy());
            EXPECT_EQ(r.CompletionText->text, "Target eliminated");
            EXPECT_EQ(RifleMissions::CurrentMission, n) << "done only at the exit";
            Enter(exit);
            EXPECT_LT(player()->transform().position().y, 10) << "taken down from the roof";
            Seconds(0.6f);
        }
        EXPECT_EQ(RifleMissions::CurrentMission, n + 1);
        EXPECT_FALSE(RifleMissions::CompletingRifleMissions);
        ASSERT_TRUE(hub().MissionCompleted->activeSelf());
        EXPECT_EQ(hub().MissionCompletedRewardText->text,
                  "+$" + std::to_string(reward[n]) + "\n+" + std::to_string(n * 50) + " XP");
        EXPECT_FALSE(r.Missions[static_cast<size_t>(n - 1)]->activeSelf());
        // The next mission is taken at the marker again; after the ninth it is gone.
        EXPECT_EQ(r.Pointred->activeSelf(), n < 9);
        EXPECT_EQ(hub().GetComponent<CameraScript>()->ShowRiflePointred, n < 9);
        EXPECT_EQ(RifleMissions::CompletedAllMissions, n == 9);
    }
}

TEST_P(EachRifleMission, IsLostWhenItsClockRunsOut) {
    const int n = GetParam();
    {
        RifleMissions& r = StartAt(n);
        PlayUpToTargets(n);
        r.MissionTimer = 0.01f;
        Frames(2);
        EXPECT_FALSE(RifleMissions::CompletingRifleMissions);
        EXPECT_EQ(r.CompletionText->text, "Mission over");
        Seconds(2.4f + 0.6f);
        EXPECT_EQ(RifleMissions::CurrentMission, n);
        EXPECT_FALSE(hub().MissionCompleted->activeSelf());
        EXPECT_TRUE(r.Pointred->activeSelf()) << "the marker offers the mission again";
        EXPECT_FALSE(r.CompletionText->enabled());
        const float y = player()->transform().position().y;
        // Returned to the street, except from mission 7's roof.
        if (n == 7) EXPECT_GT(y, 12);
        else EXPECT_LT(y, 10);
        EXPECT_FALSE(r.Missions[static_cast<size_t>(n - 1)]->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Missions, EachRifleMission, testing::Range(1, 10));

TEST_F(RifleMissionsTest, TheGangsterCarGettingAwayEndsMissions3And6) {
    for (int n : {3, 6}) {
        SCOPED_TRACE("rifle mission " + std::to_string(n));
        RifleMissions& r = StartAt(n);
        PlayUpToTargets(n);
        SceneObject* car = n == 3 ? r.GangsterCar.get() : r.GangsterCar6.get();
        ASSERT_TRUE(car->activeInHierarchy());
        r.MissionOver();  // what its driver calls at the end of its route
        Frames(1);
        EXPECT_EQ(r.CompletionText->text, "Mission over");
        EXPECT_FALSE(RifleMissions::CompletingRifleMissions);
        // Blowing it up afterwards pays nothing.
        car->GetComponent<CarScript>()->CarTotals = -1;
        Seconds(3.2f);
        EXPECT_EQ(RifleMissions::CurrentMission, n);
        EXPECT_FALSE(hub().MissionCompleted->activeSelf());
        TearDown();
        SetUp();  // the other mission on a fresh game
    }
}

TEST_F(RifleMissionsTest, TheStoryWaitsForTheFirstRifleMission) {
    RifleMissions& r = StartAt(1);
    CompleteMissions& story = *CompleteMissions::Find();
    EXPECT_FALSE(story.GetComponent<platform::Collider>()->enabled());
    EXPECT_FALSE(story.GetComponent<platform::MeshRenderer>()->enabled());
    EXPECT_FALSE(hub().GetComponent<CameraScript>()->ShowPointred);
    EXPECT_TRUE(RifleMissions::StoryLocked());
    PlayUpToTargets(1);
    KillTargets(1);
    Enter("ExitPointred");
    Seconds(0.6f);
    EXPECT_TRUE(story.GetComponent<platform::Collider>()->enabled());
    EXPECT_TRUE(story.GetComponent<platform::MeshRenderer>()->enabled());
    EXPECT_FALSE(RifleMissions::StoryLocked());
    // The rifle marker is there for mission 2 at once (it used to wait for another activity).
    EXPECT_TRUE(r.Pointred->activeSelf());
    // A save keeps the progress; the next start opens the story straight away.
    SaveGameScript::Find()->SaveGameStats();
    EXPECT_EQ(prefs().GetInt(SaveKeys::CurrentRifleMission), 2);
    hub().OnMissionCompletedXClick();
    Reload();
    EXPECT_EQ(RifleMissions::CurrentMission, 2);
    EXPECT_TRUE(CompleteMissions::Find()->GetComponent<platform::Collider>()->enabled());
}

TEST_F(RifleMissionsTest, KeyThreeCompletesAMissionOnlyInScriptedRuns) {
    RifleMissions& r = StartAt(2);
    PlayUpToTargets(2);
    platform::Input::FeedKey("3", true);
    Frames(1);
    platform::Input::FeedKey("3", false);
    Frames(1);
    EXPECT_EQ(RifleMissions::CurrentMission, 2) << "no developer keys in play";
    EXPECT_TRUE(RifleMissions::CompletingRifleMissions);
    RifleMissions::DeveloperKeys = true;
    platform::Input::FeedKey("3", true);
    Frames(1);
    platform::Input::FeedKey("3", false);
    RifleMissions::DeveloperKeys = false;
    EXPECT_EQ(RifleMissions::CurrentMission, 3);
    EXPECT_FALSE(r.Missions[1]->activeSelf());
}

TEST_F(RifleMissionsTest, FromMission6TheHeavyRifleIsAskedForFirst) {
    RifleMissions& r = StartAt(6, false);
    Enter(r.Pointred.get());
    ASSERT_TRUE(r.UpgradeRequired->activeSelf());
    EXPECT_FALSE(r.RifleMissionsGUI->activeSelf());
    EXPECT_FALSE(RifleMissions::CompletingRifleMissions);
    EXPECT_EQ(GUIControls::TimeScale, 0);
    // Closing it leaves the mission where it was.
    r.OnBuyRifleXClick();
    EXPECT_FALSE(r.UpgradeRequired->activeSelf());
    EXPECT_EQ(GUIControls::TimeScale, 1);
    // Off to the store; once the M82 is owned and the store closed, the mission starts.
    Enter(r.Pointred.get());
    r.OnBuyRifleYesClick();
    Frames(2);
    EXPECT_TRUE(r.InWeaponStore);
    EXPECT_FALSE(RifleMissions::CompletingRifleMissions);
    GunIK::OwnWeapon[9] = 1;
    if (hub().WeaponStore) hub().WeaponStore->SetActive(false);
    Frames(1);
    EXPECT_FALSE(r.InWeaponStore);
    EXPECT_FALSE(r.UpgradeRequired->activeSelf());
    EXPECT_TRUE(RifleMissions::CompletingRifleMissions);
    EXPECT_TRUE(r.RifleMissionsGUI->activeSelf());
    EXPECT_EQ(r.RifleMissionsText->text, RifleMissions::StartTextOf(6));
}

// The content: every mission's places stand on real buildings, and every target can be seen
// from where the player shoots at it.
TEST_F(RifleMissionsTest, FiringPositionsAreOnRoofsAndTheTargetsInSight) {
    StartAt(1);
    const uint32_t walls = 1u << 6;  // the buildings' layer
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE("rifle mission " + std::to_string(n));
        SceneObject* g = rifle().Missions[static_cast<size_t>(n - 1)].get();
        g->SetActive(true);
        for (auto* t : g->GetComponentsInChildren<platform::Transform>(true)) t->gameObject().SetActive(true);
        platform::Physics::SyncTransforms();
        const bool street = n == 4 || n == 6 || n == 9;
        SceneObject* shoot = ChildNamed(g, street ? "EnterPointred" : (n == 5 || n == 8) ? "EnterPos" : "TargetPointred");
        ASSERT_NE(shoot, nullptr);
        const platform::Vector3 at = shoot->transform().position();
        if (!street) {
            // Something to stand on right under the firing position: a building's roof.
            platform::RaycastHit hit;
            ASSERT_TRUE(platform::Physics::Raycast(at + platform::Vector3(0, 1, 0), platform::Vector3::down(), hit, 2,
                                                   walls, platform::QueryTriggerInteraction::Ignore));
            EXPECT_GT(at.y, 12);
        }
        std::vector<SceneObject*> targets;
        RifleMissions& r = rifle();
        for (SceneObject* o : {r.Gangster1.get(), r.Gangster2.get(), r.Heliopter8.get()})
            if (o && o->transform().IsChildOf(g->transform())) targets.push_back(o);
        for (auto* list : {&r.Gangsters4, &r.Gangsters5, &r.Gangsters7, &r.Gangsters9})
            for (auto& o : *list)
                if (o && o->transform().IsChildOf(g->transform())) targets.push_back(o.get());
        if (n == 3 || n == 6) continue;  // the car drives the street below
        ASSERT_FALSE(targets.empty());
        for (SceneObject* t : targets) {
            platform::Vector3 aim = t->transform().position() + platform::Vector3(0, 1, 0);
            if (n == 8) aim += platform::Vector3(0, 20, 0);  // where it hovers
            const platform::Vector3 eye = at + platform::Vector3(0, 1.6f, 0);
            platform::RaycastHit hit;
            EXPECT_FALSE(platform::Physics::Raycast(eye, (aim - eye).normalized(), hit, (aim - eye).magnitude() - 0.5f,
                                                    walls, platform::QueryTriggerInteraction::Ignore))
                << t->name() << " hidden behind " << (hit.collider ? hit.collider->gameObject().name() : "");
            EXPECT_LT((aim - eye).magnitude(), 150) << "within the M700's reach";
        }
    }
}
