/*
 * Exercises people leaving vehicles, in a scene stepped frame by frame and inspected between
 * steps: a driver climbing out of a car, an officer leaving a police car that has stopped, and a
 * rider getting off a motorbike. A further case has a police car taken out of the traffic. Each
 * exit is started by enabling a component or setting flags, then followed through the door angle,
 * the person's collider and layer, and the police spawner's count.
 */
#include <gtest/gtest.h>

#include "PeopleFixture.h"
#include "platform/animation/Animator.h"
#include "platform/scene/Ref.h"
#include "vehicles/CarScript.h"
#include "world/NPCAnimator.h"
#include "world/NPCScript.h"
#include "world/PoliceCarScript.h"
#include "world/SeekSteer.h"

using platform::SceneObject;
using platform::Vector3;

class DriverTest : public PeopleFixture {
protected:
    // One frame at a time until `done` or `seconds` have passed; returns the seconds taken.
    template <class F>
    float Until(F done, float seconds) {
        // The condition is tested before each frame, so one that already holds gives 0. A timeout
        // is not reported as a failure: with 2 s the loop stops after 120 frames and returns 2, so
        // callers must check the returned time.
        int n = 0;
        while (!done() && n < static_cast<int>(seconds * 60)) {
            Frames(1);
            ++n;
        }
        return n / 60.0f;
    }
};

TEST_F(DriverTest, ADriverClimbsOutThroughTheDoorAndOnlyThenBecomesAnEnemy) {
    Start();
    SceneObject& car = Spawn(content::templates::kTrafficCarPrefab, {6, kGroundY, 10}, 0);
    Frames(2);
    auto& npc = *car.GetComponent<NPCScript>();
    ASSERT_TRUE(npc.NPC);
    SceneObject& driver = *npc.NPC;
    EXPECT_FALSE(driver.activeSelf()) << "sits unseen in the car";
    EXPECT_EQ(driver.transform().parent(), &car.transform());
    platform::Transform& door = *car.transform().Find("CarDoor");
    auto* box = driver.GetComponent<platform::BoxCollider>();
    auto* script = driver.GetComponent<CharacterScript>();

    // Enabling the script is what starts the exit; until then the driver stays an inactive child
    // of the car.
    npc.SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(driver.activeSelf());
    EXPECT_EQ(driver.transform().parent(), nullptr) << "detached from the car";
    EXPECT_TRUE(driver.GetComponent<platform::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("ExitCar"));
    // The door opens to 65 degrees in about 0.3 s.
    const float opened = Until([&] { return npc.Rotation >= NPCScript::kDoorOpen; }, 2);
    // 65 degrees at 240 degrees per second take 0.27 s, about 16 frames. The tolerance of three
    // frames also absorbs the frame already run above.
    EXPECT_NEAR(opened, 65.0f / 240.0f, 0.05f);
    EXPECT_NEAR(door.localEulerAngles().y, 65, 0.5f);
    EXPECT_FALSE(box->enabled()) << "no collider while squeezing past the door";
    // The collider comes on with 0.55 s left of the open second, before the door moves.
    const float solid = Until([&] { return box->enabled(); }, 2);
    EXPECT_NEAR(solid, 0.45f, 0.05f);
    EXPECT_NEAR(npc.Rotation, 65, 0.01f);
    EXPECT_FALSE(script->enabled()) << "not yet an enemy";
    EXPECT_EQ(driver.layer(), content::layers::LeftVehicle);
    // Then the door shuts, and at 0 degrees the driver is an enemy on foot.
    const float shut = Until([&] { return !npc.enabled(); }, 3);
    // Counted from the moment the collider came on: the remaining 0.55 s of the open second plus
    // 0.27 s of closing, about 0.82 s.
    EXPECT_NEAR(shut, 0.55f + 65.0f / 240.0f, 0.06f);
    EXPECT_NEAR(door.localEulerAngles().y, 0, 0.5f);
    EXPECT_TRUE(npc.CanEnter);
    EXPECT_FALSE(npc.Exit);
    EXPECT_EQ(driver.layer(), content::layers::Enemy);
    EXPECT_TRUE(script->enabled());
    EXPECT_TRUE(script->NPC);
    EXPECT_FALSE(script->Police);
    EXPECT_FALSE(car.GetComponent<SeekSteer>()->enabled());
    EXPECT_FALSE(car.GetComponent<SeekSteer>()->CanDrive);
    EXPECT_TRUE(car.GetComponent<CarScript>()->SetNPC);
    // Out of the car on the driver's side, standing on the street, and fighting.
    const Vector3 local = car.transform().InverseTransformPoint(driver.transform().position());
    EXPECT_LT(local.x, -1.0f) << "beside the car's left side";
    Seconds(2);
    EXPECT_TRUE(driver.GetComponent<CharacterWeapon>()->enabled());
    EXPECT_NEAR(driver.transform().position().y, kGroundY, 0.2f);
}

TEST_F(DriverTest, AStoppingPoliceCarLetsOutAnOfficerWhoCountsForThePolice) {
    Start();
    hub().SetCrimeLevel(2, false);
    // Set after the crime level, because a level change loads the spawner's own timer values. With
    // both at 1000 s no officer arrives on foot, so the count below can only come from the car.
    police().SpawnTimer = police().SpawnTimerInt = 1000;
    // 20 m ahead of the point 15 m in front of the camera, driving towards it.
    SceneObject& car = Spawn(content::templates::kPoliceCarPrefab, {0, kGroundY, 35}, 180);
    auto& chase = *car.GetComponent<PoliceCarScript>();
    chase.SetEnabled(true);
    Seconds(12);
    EXPECT_TRUE(chase.DidStop);
    EXPECT_EQ(car.layer(), 23) << "a stopped police car";
    auto& npc = *car.GetComponent<NPCScript>();
    EXPECT_TRUE(npc.PoliceNPC);
    EXPECT_TRUE(npc.CanEnter);
    SceneObject& officer = *npc.NPC;
    auto* c = officer.GetComponent<CharacterScript>();
    EXPECT_TRUE(c->Police);
    EXPECT_TRUE(c->CountsForPolice());
    EXPECT_EQ(officer.tag(), "Enemy");
    EXPECT_EQ(police().TotalEnemies, 1);
    EXPECT_TRUE(car.transform().Find("EnterArea")->gameObject().GetComponent<platform::BoxCollider>()->enabled());
}

TEST_F(DriverTest, APoliceCarFarAwayOutOfSightIsRemovedFromTheTraffic) {
    Start();
    hub().SetCrimeLevel(1, false);
    // Starts at 3 so that the removal shows up as a drop of exactly one.
    CarSpawnScript::TotalCars = 3;
    camera().SetEulerAngles({0, 180, 0});
    // A Ref turns false once its object is destroyed, where a plain reference would dangle.
    platform::Ref<SceneObject> car = &Spawn(content::templates::kPoliceCarPrefab, {0, kGroundY, 80}, 0);
    car->GetComponent<PoliceCarScript>()->SetEnabled(true);
    Seconds(1.5f);
    EXPECT_FALSE(car);
    EXPECT_EQ(CarSpawnScript::TotalCars, 2);
}

TEST_F(DriverTest, ARiderStepsOffBesideTheMotorbikeAndLeavesItOpen) {
    Start();
    SceneObject& bike = scene().CreateObject("Motorbike");
    bike.transform().SetPosition({5, kGroundY, 10});
    auto& bikeNpc = *bike.AddComponent<NPCScript>();
    bikeNpc.Motor = true;
    SceneObject& exit = scene().CreateObject("ExitPos", &bike.transform());
    // The exit point lies at x = 4 in the world, one metre to the left of the bike at x = 5.
    exit.transform().SetLocalPosition({-1, 0, 0});
    SceneObject& rider = Spawn(content::templates::kEnemyPrefab, {5, kGroundY + 0.6f, 10});
    // Kinematic, so gravity does not pull the rider off its raised position before the exit
    // begins.
    rider.GetComponent<platform::RigidBody>()->SetIsKinematic(true);
    auto* box = rider.GetComponent<platform::BoxCollider>();
    box->SetEnabled(false);
    auto& hands = *rider.AddComponent<NPCAnimator>();
    Frames(2);
    hands.Vehicle = &bike;
    hands.ExitPos = &exit.transform();
    hands.ExitMotor = true;
    hands.Shot = true;
    Seconds(0.5f);
    EXPECT_FALSE(box->enabled()) << "still getting off";
    EXPECT_LT(rider.transform().position().x, 5) << "moving towards its exit point";
    EXPECT_FALSE(bikeNpc.CanEnter);
    // The two waits bracket the end of the movement: still under way at 0.5 s, finished by 0.8 s.
    Seconds(0.3f);
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(bikeNpc.CanEnter);
    EXPECT_TRUE(bikeNpc.CanEnterMotor);
    EXPECT_FALSE(hands.ExitMotor);
}
