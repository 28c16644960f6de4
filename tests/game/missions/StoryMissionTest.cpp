/*
 * Runs the ten mission kinds in the playing scene and checks texts, target markers, position in
 * the chain and rewards. StartWith begins play with a chain of one kind, and EnterMarker starts
 * the mission at the current position. A test then sets static flags or enters volumes, and lets a
 * frame pass so that the story can react. An attempt ends in ExpectPanelWith or
 * ExpectFailedAndOffered; many tests fail once and then retry, to show that the mission's state is
 * put back. Flags such as DrivingMission1Car and PickedUpBox are static, so the order in which a
 * test sets and clears them matters.
 */
#include "../core/CoreFixture.h"
#include "content/templates/Car.h"
#include "core/SaveGameScript.h"
#include "core/SaveKeys.h"
#include "economy/CameraScript.h"
#include "missions/CompleteMissions.h"
#include "missions/GunStoreScript.h"
#include "missions/ObjectPickup.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "vehicles/CarEnterExit.h"
#include "vehicles/CarScript.h"
#include "world/SeekSteer.h"

// Every story mission kind in the city, reaching its goal and failing: the clock running out,
// the mission's car destroyed, the player killed. Vehicles are driven and volumes entered by
// raising what the driving and the volumes raise.

namespace {

using platform::SceneObject;

int Layer(const char* name) { return platform::LayerMask::NameToLayer(name); }

}  // namespace

class StoryMissionTest : public CoreFixture {
protected:
    // The game with a chain of three missions of one kind.
    CompleteMissions& StartWith(int kind) {
        // The first rifle mission done: the story's marker is open.
        platform::PreferenceStore::Instance().SetInt(SaveKeys::CurrentRifleMission, 2);
        // The chain is filled inside the callback handed to StartPlaying, not after it returns.
        // Three equal entries let a test complete position 0 and still find the same kind waiting
        // at position 1, as the stunt test does.
        StartPlaying([kind](platform::Scene& s) {
            s.Find("Pointred")->GetComponent<CompleteMissions>()->MissionInts = {kind, kind, kind};
        });
        return story();
    }
    // Looks the story up on each call instead of holding a reference, so it can still be used
    // after Reload. A reference taken from StartWith belongs to the scene as it was before the
    // reload.
    CompleteMissions& story() { return *CompleteMissions::Find(); }
    SaveGameScript& save() { return *scene().FindObjectOfType<SaveGameScript>(true); }
    // Hands the player's collider straight to the story, so the player need not stand at the
    // marker. The frame afterwards lets the per-frame work see the started mission before anything
    // is checked.
    void EnterMarker() {
        story().OnEnter(*hub().Player->GetComponent<platform::Collider>());
        Frames(1);
    }
    // A volume of the story entered by something tagged `tag` (or flying the helicopter).
    void EnterVolume(SceneObject* volume, const char* tag, int layer = 0) {
        // A volume has to be active before it can be entered, so a test must first reach the step
        // that shows it. These assertions leave only this helper when they fail; the calling test
        // carries on.
        ASSERT_NE(volume, nullptr);
        ASSERT_TRUE(volume->activeInHierarchy()) << volume->name();
        volume->GetComponent<ObjectPickup>()->OnEnterVolume(volume->name(), tag, layer, "");
        Frames(1);
    }
    void ExpectPanelWith(const std::string& text) {
        // The panel is looked for 1.6 s after completion, not at once. ExpectFailedAndOffered
        // waits just as long before it checks that no panel came up.
        Seconds(1.6f);
        ASSERT_TRUE(hub().MissionCompleted->activeSelf());
        EXPECT_EQ(hub().MissionCompletedRewardText->text, text);
    }
    // Expects `position` to be the place the failed mission already had, since a failure must not
    // move the chain. The marker has to be visible again and the clock hidden, which leaves the
    // story ready for another EnterMarker.
    void ExpectFailedAndOffered(int position) {
        Frames(2);
        EXPECT_FALSE(CompleteMissions::MissionsCompleting);
        EXPECT_EQ(story().GameText->text, "Didn't complete mission.");
        EXPECT_EQ(CompleteMissions::CurrentMission, position);
        EXPECT_FALSE(story().TimeLeftText->enabled());
        EXPECT_TRUE(story().GetComponent<platform::MeshRenderer>()->enabled());
        Seconds(1.6f);
        EXPECT_FALSE(hub().MissionCompleted->activeSelf());
    }
    void TimeOut() {
        // At 60 frames a second one frame lasts about 0.0167 s, more than the 0.01 s left, so a
        // single frame runs the clock out. This needs a mission in progress and a clock that is
        // not halted.
        CompleteMissions::MissionTime = 0.01f;
        Frames(1);
    }
};

TEST_F(StoryMissionTest, TheMarkerStartsTheMissionWithItsGoalClockAndTarget) {
    CompleteMissions& m = StartWith(1);
    EXPECT_EQ(m.GameText->text, "Enter the red marker to start completing missions");
    EnterMarker();
    EXPECT_TRUE(CompleteMissions::MissionsCompleting);
    EXPECT_EQ(m.GameText->text, "Mission 1: Get the car and\ndrive it to its destination.");
    EXPECT_TRUE(m.TimeLeftText->enabled());
    EXPECT_EQ(m.TimeLeftText->text, "Time: 300s");
    // About 298.9 s are left after this wait. The text reads 298, so the fraction is cut off;
    // rounding would give 299.
    Seconds(1.1f);
    EXPECT_EQ(m.TimeLeftText->text, "Time: 298s");
    // The marker goes one second after the start; the minimap and the arrow lead to the car.
    EXPECT_FALSE(m.GetComponent<platform::MeshRenderer>()->enabled());
    ASSERT_TRUE(m.Mission1Car);
    EXPECT_EQ(hub().GetComponent<CameraScript>()->PointredTarget.get(), &m.Mission1Car->transform());
    ASSERT_TRUE(m.MissionArrow1);
    EXPECT_TRUE(m.MissionArrow1->activeSelf());
    // The arrow is a child of the car's transform, so it follows the car without being moved
    // itself.
    EXPECT_EQ(m.MissionArrow1->transform().parent(), &m.Mission1Car->transform());
    EXPECT_EQ(m.CurrentMission, 0);
}

TEST_F(StoryMissionTest, ACarInTheMarkerStartsNoMission) {
    CompleteMissions& m = StartWith(1);
    SceneObject* car = platform::Instantiate(content::templates::kCarPrefab, {-30, 5, 60}, {}, nullptr, &scene());
    car->SetTag("PlayerCar");
    // The tag tells this collider from the player's: a car gets a notice instead of a mission. The
    // notice has to be gone again 3.1 s later.
    m.OnEnter(*car->GetComponentInChildren<platform::Collider>());
    Frames(1);
    EXPECT_FALSE(CompleteMissions::MissionsCompleting);
    EXPECT_TRUE(m.CarMissionsText->enabled());
    Seconds(3.1f);
    EXPECT_FALSE(m.CarMissionsText->enabled());
}

TEST_F(StoryMissionTest, Kind1DriveTheCarToItsDestination) {
    CompleteMissions& m = StartWith(1);
    EnterMarker();
    TimeOut();
    ExpectFailedAndOffered(0);
    // Again: the car driven into the finish.
    EnterMarker();
    EXPECT_FALSE(m.FinishPoint->activeSelf());  // shown once the car is driven
    // Setting the flag is all it takes to count as driving the car. The story reads it on the next
    // frame, then swaps the arrow for the finish point and changes the goal text.
    GUIControls::DrivingMission1Car = true;
    Frames(1);
    EXPECT_TRUE(m.FinishPoint->activeSelf());
    EXPECT_EQ(m.GameText->text, "Now drive the car to its destination");
    EXPECT_FALSE(m.MissionArrow1->activeSelf());
    EnterVolume(m.FinishPoint.get(), "MissionCar");
    EXPECT_FALSE(CompleteMissions::MissionsCompleting);
    EXPECT_EQ(m.GameText->text, "Mission Completed!");
    EXPECT_EQ(CompleteMissions::CurrentMission, 1);
    ExpectPanelWith("+$5000\n+50 XP");
    // The balance is read after completion but before the press, so the 5000 can only come from
    // closing the panel. Completing the mission moves the chain on but does not yet pay those
    // coins.
    const int coins = GUIControls::TotalCoins;
    hub().MissionCompletedX->Press();
    EXPECT_EQ(GUIControls::TotalCoins, coins + 5000);
    EXPECT_EQ(hub().TotalXP, 50);
}

TEST_F(StoryMissionTest, Kind2BuyAndSaveInHouseTwo) {
    CompleteMissions& m = StartWith(2);
    // The start lifts the balance to a minimum and does not add a fixed sum: 4000 becomes 10000,
    // while the 12000 set for the retry stays 12000.
    GUIControls::TotalCoins = 4000;
    EnterMarker();
    EXPECT_EQ(GUIControls::TotalCoins, 10000);  // raised to what house 2 costs
    EXPECT_EQ(m.GameText->text, "Mission 1: Buy a building and save a game there.");
    TimeOut();
    ExpectFailedAndOffered(0);
    EXPECT_EQ(GUIControls::TotalCoins, 10000);  // the top-up stays
    GUIControls::TotalCoins = 12000;
    EnterMarker();
    EXPECT_EQ(GUIControls::TotalCoins, 12000);
    // Buying comes before saving, with a frame between the two answers. It is the save in the
    // bought house that completes the mission.
    save().OnEnterVolume("House 2");
    Frames(1);
    save().BuyBuildingYes->Press();
    Frames(1);
    save().SaveGameYes->Press();
    EXPECT_FALSE(save().MessageText->enabled());  // no "Game Saved" during this mission
    Frames(1);
    EXPECT_EQ(m.GameText->text, "Mission Completed! Save the game to save the stats.");
    // Read from the stored preferences, not from the static field, so the new position has already
    // been written when the mission completes.
    EXPECT_EQ(prefs().GetInt("CurrentMission"), 1);
    ExpectPanelWith("+$10000\n+50 XP");
}

TEST_F(StoryMissionTest, Kind3BuyTheGarageCarAndDriveIt) {
    CompleteMissions& m = StartWith(3);
    GUIControls::TotalCoins = 100;
    EnterMarker();
    EXPECT_EQ(GUIControls::TotalCoins, 5000);
    EXPECT_FALSE(m.BuyCar2->activeSelf());
    // The camera target is checked 0.6 s after each step. Over the two attempts it goes from the
    // garage entrance to the car on sale, and after the purchase to the bought car itself.
    Seconds(0.6f);
    EXPECT_EQ(m.CameraTarget.get(), m.GarageEnter.get());
    save().OnEnterVolume("GarageEnter");
    Seconds(0.6f);
    EXPECT_EQ(m.CameraTarget.get(), m.BuyCar1.get());
    // Destroyed before it is driven: the mission ends on the next frame.
    save().OnEnterVolume("BuyCar1");
    Frames(1);
    save().BuyCarYes->Press();
    Frames(1);
    m.Mission7Car->GetComponent<CarScript>()->DidExplode = true;
    Frames(1);
    ExpectFailedAndOffered(0);
    // Cleared before the retry, because the same car is used again and a set flag would end the
    // new attempt on its next frame.
    m.Mission7Car->GetComponent<CarScript>()->DidExplode = false;
    // Again, the car already bought in this run.
    EnterMarker();
    save().OnEnterVolume("GarageExit");
    Seconds(0.6f);
    EXPECT_EQ(m.CameraTarget.get(), m.Mission7Car.get());
    EXPECT_TRUE(m.BuyCar2->activeSelf());
    // The numbers in member names do not follow the mission kinds: kind 3 is completed by the flag
    // numbered 4, with the car held in Mission7Car.
    GUIControls::DrivingMission4Car = true;
    Frames(1);
    EXPECT_EQ(CompleteMissions::CurrentMission, 1);
    ExpectPanelWith("+$5000\n+50 XP");
}

TEST_F(StoryMissionTest, Kind4TargetRangeLevelThree) {
    CompleteMissions& m = StartWith(4);
    EnterMarker();
    EXPECT_EQ(m.GameText->text, "Mission 1: Complete level 3 at the target shoot.");
    // The clock stands while the player shoots at the range.
    GunStoreScript::TargetEntered = true;
    const float left = CompleteMissions::MissionTime;
    Seconds(1);
    EXPECT_FLOAT_EQ(CompleteMissions::MissionTime, left);
    // Has to be cleared before TimeOut. With the clock halted, the 0.01 s would never run out and
    // the mission would go on.
    GunStoreScript::TargetEntered = false;
    TimeOut();
    ExpectFailedAndOffered(0);
    EnterMarker();
    // Level 3 counts as done once the level reads 4.
    GunStoreScript::Level = 4;
    Frames(1);
    EXPECT_EQ(CompleteMissions::CurrentMission, 1);
    ExpectPanelWith("+$5000\n+50 XP");
}

TEST_F(StoryMissionTest, Kind5AStuntInAVehicle) {
    CompleteMissions& m = StartWith(5);
    EnterMarker();
    EXPECT_TRUE(m.Mission8Pointred->activeSelf());
    EXPECT_FALSE(hub().GetComponent<CameraScript>()->ShowPointred);
    m.OnMission5Completed();  // a vehicle in the "Stunt" volume
    EXPECT_EQ(CompleteMissions::CurrentMission, 1);
    ExpectPanelWith("+$5000\n+50 XP");
    // Closes the first reward panel before the second mission of the chain starts, so that the
    // later check for a hidden panel means something.
    hub().MissionCompletedX->Press();
    EnterMarker();
    // Being in a vehicle changes the goal text and switches on the pointer that was off while the
    // player was on foot.
    GUIControls::VehicleControlling = true;
    Frames(1);
    EXPECT_EQ(m.GameText->text, "Complete a stunt");
    EXPECT_TRUE(hub().GetComponent<CameraScript>()->ShowPointred);
    GUIControls::VehicleControlling = false;
    TimeOut();
    // One stunt is already done, so the failed mission is at position 1. The failure must not send
    // the chain back to 0.
    ExpectFailedAndOffered(1);
}

TEST_F(StoryMissionTest, Kind6StealThePoliceCar) {
    CompleteMissions& m = StartWith(6);
    EnterMarker();
    // Traffic brings the police car marked for the mission, on the coast road.
    hub().Player->transform().SetPosition({40, 4.5f, -60});
    // Waits at most 300 frames, about 5 s, and stops as soon as the story holds a police car. The
    // assertion after the loop guards the uses of PoliceCar1 below.
    for (int i = 0; i < 300 && !m.PoliceCar1; ++i) Frames(1);
    ASSERT_TRUE(m.PoliceCar1);
    EXPECT_TRUE(m.PoliceCar1->GetComponent<SeekSteer>()->MissionCar);
    EXPECT_EQ(m.MissionArrow1->transform().parent(), &m.PoliceCar1->transform());
    m.PoliceCar1->GetComponent<CarScript>()->DidExplode = true;
    Frames(1);
    ExpectFailedAndOffered(0);
    m.PoliceCar1->GetComponent<CarScript>()->DidExplode = false;
    EnterMarker();
    // The destination becomes active only once the police car is driven, and EnterVolume needs it
    // active.
    GUIControls::DrivingMission6Car = true;
    Frames(1);
    EXPECT_TRUE(m.Mission6Pointred->activeSelf());
    EnterVolume(m.Mission6Pointred.get(), "PlayerCar");
    EXPECT_EQ(CompleteMissions::CurrentMission, 1);
    // The mission after a police car gets 500 s.
    EXPECT_FLOAT_EQ(CompleteMissions::MissionTime, CompleteMissions::kAfterPoliceTime);
    ExpectPanelWith("+$5000\n+50 XP");
}

TEST_F(StoryMissionTest, Kind7ThePackageToItsDestination) {
    CompleteMissions& m = StartWith(7);
    EnterMarker();
    EXPECT_EQ(m.GameText->text, "Mission 1: Pick up the package and take it to its destination.");
    EXPECT_TRUE(m.Mission7Box->activeSelf());
    EXPECT_FALSE(m.Mission7FinishPoint->activeSelf());
    EnterVolume(m.Mission7PickUpPoint.get(), "Player");
    EXPECT_TRUE(ObjectPickup::PickedUpBox);
    EXPECT_FALSE(m.Mission7Box->activeSelf());
    Frames(1);
    EXPECT_TRUE(m.Mission7FinishPoint->activeSelf());
    // Time runs out while the package is carried, so the flag is set and the box hidden when the
    // retry begins. The start of a mission has to undo both.
    TimeOut();
    ExpectFailedAndOffered(0);
    // A retry finds the package in place again.
    EnterMarker();
    EXPECT_FALSE(ObjectPickup::PickedUpBox);
    EXPECT_TRUE(m.Mission7Box->activeSelf());
    // The first attempt picked the package up on foot and this one does so from a car, so both
    // tags are accepted.
    EnterVolume(m.Mission7PickUpPoint.get(), "PlayerCar");
    Frames(1);
    EnterVolume(m.Mission7FinishPoint.get(), "PlayerCar");
    EXPECT_EQ(CompleteMissions::CurrentMission, 1);
    ExpectPanelWith("+$5000\n+50 XP");
}

TEST_F(StoryMissionTest, Kind8TheHelicopterPackages) {
    CompleteMissions& m = StartWith(8);
    EnterMarker();
    // One frame has already passed since the start, hence the tolerance in place of an exact
    // comparison.
    EXPECT_NEAR(CompleteMissions::MissionTime, CompleteMissions::kHelicopterTime, 0.1f);
    EXPECT_TRUE(m.Mission10->activeSelf());
    GUIControls::FlyingHelicopter = true;
    // The helicopter is recognised by its layer; the tag passed along with it is plain "Untagged".
    const int heli = Layer("Helicopter");
    EnterVolume(m.Mission10PickupPoint1.get(), "Untagged", heli);
    EnterVolume(m.Mission10PickUpPoint2.get(), "Untagged", heli);
    // Failing with two of the three packages collected gives the retry something to reset.
    EXPECT_TRUE(ObjectPickup::PickedUpBox1 && ObjectPickup::PickedUpBox2);
    TimeOut();
    ExpectFailedAndOffered(0);
    // The retry starts with every package on its roof.
    EnterMarker();
    EXPECT_FALSE(ObjectPickup::PickedUpBox1 || ObjectPickup::PickedUpBox2 || ObjectPickup::PickedUpBox3);
    // The packages are taken in the order in which the camera target leads to them. Each entry
    // moves the target to the next one, and after the third it moves to the finish.
    for (SceneObject* p : {m.Mission10PickupPoint1.get(), m.Mission10PickUpPoint2.get(), m.Mission10PickUpPoint3.get()}) {
        Seconds(0.6f);
        EXPECT_EQ(m.CameraTarget.get(), p);
        EnterVolume(p, "Untagged", heli);
    }
    Seconds(0.6f);
    EXPECT_EQ(m.CameraTarget.get(), m.Mission10FinishPoint.get());
    EnterVolume(m.Mission10FinishPoint.get(), "Untagged", heli);
    EXPECT_EQ(CompleteMissions::CurrentMission, 1);
    ExpectPanelWith("+$5000\n+50 XP");
}

TEST_F(StoryMissionTest, Kind9TheBuggyDrivenBack) {
    CompleteMissions& m = StartWith(9);
    EnterMarker();
    EXPECT_EQ(m.GameText->text, "Mission 1: Find and steal the buggy.");
    ASSERT_TRUE(m.Buggy->activeSelf());
    m.Buggy->GetComponent<CarScript>()->DidExplode = true;
    Frames(1);
    ExpectFailedAndOffered(0);
    m.Buggy->GetComponent<CarScript>()->DidExplode = false;
    EnterMarker();
    GUIControls::DrivingMission9Car = true;
    Frames(1);
    EXPECT_EQ(m.GameText->text, "Now drive the buggy to the city.");
    // This step can go backwards: leaving the buggy changes the goal to entering it again, without
    // failing the mission.
    GUIControls::DrivingMission9Car = false;
    Frames(1);
    EXPECT_EQ(m.GameText->text, "Enter the buggy.");
    // On foot the finish does not count; driven in, it does.
    EnterVolume(m.Mission4FinishPoint.get(), "Player");
    EXPECT_TRUE(CompleteMissions::MissionsCompleting);
    GUIControls::DrivingMission9Car = true;
    Frames(1);
    EnterVolume(m.Mission4FinishPoint.get(), "PlayerCar");
    EXPECT_EQ(CompleteMissions::CurrentMission, 1);
    ExpectPanelWith("+$5000\n+50 XP");
}

TEST_F(StoryMissionTest, Kind10TheBombUnderTheCar) {
    CompleteMissions& m = StartWith(10);
    EnterMarker();
    EnterVolume(m.Mission5PickUpPoint.get(), "Player");
    EXPECT_TRUE(ObjectPickup::PickedUpBomb);
    Frames(1);
    EXPECT_TRUE(m.Mission5Car->activeSelf());
    TimeOut();
    ExpectFailedAndOffered(0);
    // A retry: the bomb is back at its pick-up point.
    EnterMarker();
    EXPECT_FALSE(ObjectPickup::PickedUpBomb);
    EXPECT_TRUE(m.Mission5PickUpPoint->activeSelf());
    EXPECT_TRUE(m.Mission5Satchel->activeSelf());
    EnterVolume(m.Mission5PickUpPoint.get(), "Player");
    Frames(1);
    // Two zones control one button. In the bomb zone a press sets the bomb; once it is set, the
    // button detonates it, but only after the danger zone has been left too.
    CarEnterExit::InDangerZone = CarEnterExit::InBombZone = true;
    Frames(1);
    EXPECT_TRUE(m.BlowBomb->enabled());
    m.BlowBomb->GetComponent<platform::Button>()->Press();  // set under the car
    EXPECT_TRUE(CompleteMissions::SetBomb);
    EXPECT_FALSE(CompleteMissions::BlowUpCar);
    // Leaves the bomb zone while still in the danger zone. The text now sends the player further
    // away, and the press that detonates comes only after the second flag is cleared.
    CarEnterExit::InBombZone = false;
    Frames(1);
    EXPECT_EQ(m.GameText->text, "Get away from the car and tap the button to detonate the bomb.");
    CarEnterExit::InDangerZone = false;
    Frames(1);
    EXPECT_TRUE(m.BlowBomb->enabled());
    m.BlowBomb->GetComponent<platform::Button>()->Press();  // from outside the zone: up it goes
    EXPECT_TRUE(CompleteMissions::BlowUpCar);
    EXPECT_TRUE(m.Mission5Fire->activeSelf());
    // The fire is lit by the press itself, while the completed mission is checked one frame later.
    Frames(1);
    EXPECT_EQ(CompleteMissions::CurrentMission, 1);
    ExpectPanelWith("+$5000\n+50 XP");
}

TEST_F(StoryMissionTest, APlayerKilledDuringAMissionFindsItOfferedAgain) {
    StartWith(7);
    EnterMarker();
    EnterVolume(story().Mission7PickUpPoint.get(), "Player");
    // A hit of 150 is enough to bring up the game over screen at once, here with the package
    // already picked up.
    hub().OnPlayerShot(150);
    EXPECT_TRUE(hub().GameOver->activeSelf());
    Reload();  // giving up reloads the scene
    EXPECT_FALSE(CompleteMissions::MissionsCompleting);
    EXPECT_EQ(CompleteMissions::CurrentMission, 0);
    EnterMarker();
    EXPECT_TRUE(CompleteMissions::MissionsCompleting);
    EXPECT_FALSE(ObjectPickup::PickedUpBox);
    EXPECT_TRUE(story().Mission7Box->activeSelf());
}

TEST_F(StoryMissionTest, TheLastMissionHidesTheMarker) {
    CompleteMissions& m = StartWith(4);
    // List and count are cut to one together, so that completing position 0 finishes the whole
    // chain.
    m.MissionInts = {4};
    m.TotalMissions = 1;
    EnterMarker();
    GunStoreScript::Level = 4;
    Frames(1);
    EXPECT_TRUE(CompleteMissions::CompletedAllMissions);
    EXPECT_FALSE(m.GetComponent<platform::MeshRenderer>()->enabled());
    EXPECT_FALSE(hub().GetComponent<CameraScript>()->ShowPointred);
}
