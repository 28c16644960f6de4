// The keyboard test controllers and the engine-sound set-up tool.
#include <gtest/gtest.h>

#include "VehicleRig.h"
#include "platform/input/Input.h"
#include "vehicles/CarControls.h"
#include "vehicles/CarScript.h"
#include "vehicles/CarScript1.h"
#include "vehicles/CreateEngineAudio.h"
#include "vehicles/EnterScript.h"
#include "vehicles/TankControls.h"

using platform::Input;
using platform::Vector3;

namespace {

class TestControllersTest : public VehicleRig {
protected:
    void SetUp() override {
        VehicleRig::SetUp();
        LoadFlat();
        ctl->SetEnabled(false);  // the keyboard controller drives instead
    }
    void TearDown() override {
        // Fed keys and axes are shared input state that outlives a test: the ramp test ends with
        // space still held, and without this reset the next test would start with it down.
        Input::Reset();
        VehicleRig::TearDown();
    }
};

TEST_F(TestControllersTest, CarControlsDriveAndSteerTheFrontWheelsFromTheAxes) {
    auto* cc = car->AddComponent<CarControls>();
    cc->FrontWheels = {ctl->Wheels[0], ctl->Wheels[1]};
    cc->ForwardTorque = 300;
    cc->TurnSpeed = 20;
    Step(1);
    Input::SetAxis("Vertical", 0.5f);
    Input::SetAxis("Horizontal", -1);
    Step(2);
    // Both results scale with the vertical axis: torque is 300 * 0.5 = 150, and steering is 20 *
    // 0.5 = 10 degrees with the minus sign of the horizontal axis.
    EXPECT_FLOAT_EQ(ctl->Wheels[0]->motorTorque(), 150);
    EXPECT_FLOAT_EQ(ctl->Wheels[1]->steerAngle(), -10) << "steers by the horizontal sign, as far as it drives";
    Input::SetAxis("Vertical", 0);
    Step(2);
    EXPECT_FLOAT_EQ(ctl->Wheels[0]->motorTorque(), 0);
}

TEST_F(TestControllersTest, CarScript1RampsTheTorqueAndTheSteerWithTheKeys) {
    auto* c = car->AddComponent<CarScript1>();
    for (size_t i = 0; i < 4; ++i) c->Wheels[i] = ctl->Wheels[i];
    Step(1);
    Input::FeedKey("w", true);
    Input::FeedKey("a", true);
    Seconds(0.5f);
    // Half a second is 25 frames of 0.02 s. Velocity climbs at 5000 a second, 100 a frame, and
    // Steer at 30 degrees a second, 0.6 a frame, so each tolerance leaves room for one frame more
    // or less.
    EXPECT_NEAR(c->Velocity, 2500, 120);
    EXPECT_NEAR(c->Steer, -15, 1);
    Seconds(1.5f);
    // At these rates two seconds would reach 10000 and -60; the exact 5000 and -40 show that both
    // stop at a limit.
    EXPECT_FLOAT_EQ(c->Velocity, 5000);
    EXPECT_FLOAT_EQ(c->Steer, -40);
    Input::FeedKey("w", false);
    Input::FeedKey("a", false);
    Input::FeedKey("space", true);
    Seconds(0.5f);
    EXPECT_NEAR(c->Velocity, 2500, 120);
    EXPECT_NEAR(c->Steer, 0, 0.5f);
    EXPECT_FLOAT_EQ(ctl->Wheels[2]->brakeTorque(), c->DriftTorque);
    EXPECT_FLOAT_EQ(ctl->Wheels[3]->forwardFriction().stiffness, 0);
}

TEST_F(TestControllersTest, TankBarrelTurnsWithinItsLimitsAndEnterScriptMovesToItsTarget) {
    auto& barrel = scene().CreateObject("Barrel");
    auto& mount = scene().CreateObject("Mount");
    barrel.transform().SetPosition({0, 3, 1});
    mount.transform().SetPosition({0, 3, 0});
    barrel.AddComponent<TankControls>()->RotationPoint = &mount.transform();
    Input::FeedKey("up", true);
    Step(20);  // 5 degrees a frame, stopping past 30 degrees up
    Input::FeedKey("up", false);
    // Unlimited, 20 frames would give 100 degrees. The last 5 degree step may carry the barrel
    // past 30, so the upper bound allows 35 plus rounding.
    const float roll = barrel.transform().eulerAngles().z;
    EXPECT_GT(roll, 30);
    EXPECT_LE(roll, 36);

    auto& seat = scene().CreateObject("Seat");
    seat.transform().SetPosition({0, 0, 0.5f});
    auto& person = scene().CreateObject("Person");
    person.transform().SetPosition({0, 0, 2});
    auto* e = person.AddComponent<EnterScript>();
    e->Target = &car->transform();
    e->TargetPos = &seat.transform();
    Step(1);
    Input::FeedKey("q", true);
    Step(1);
    Input::FeedKey("q", false);
    EXPECT_EQ(person.transform().parent(), &car->transform());
    // Counting the frame that saw the key, at most 0.28 s have passed, still inside the 0.3 s
    // wait; becoming a child of the car has not moved the person.
    Seconds(0.25f);
    EXPECT_NEAR(person.transform().position().z, 2, 1e-3f) << "waits 0.3 s";
    Seconds(1.0f);
    EXPECT_LT(person.transform().position().z, 1.4f);
}

TEST_F(TestControllersTest, CreateEngineAudioGivesOnlyCarsWithoutOneAnEngineSound) {
    platform::Prefab::Register("EngineSoundTemplate", [](platform::Scene& s) -> platform::SceneObject& {
        return s.CreateObject("EngineSoundTemplate");
    });
    auto& bare = scene().CreateObject("BareCar");
    auto* bareCar = bare.AddComponent<CarScript>();
    auto* tool = scene().CreateObject("Tool").AddComponent<CreateEngineAudio>();
    tool->AudioSource = "EngineSoundTemplate";
    tool->cars = {bareCar, car->GetComponent<CarScript>()};
    // Counting children catches a second sound on a car that has one; a search by name would
    // succeed either way.
    const int before = car->transform().childCount();
    tool->CreateAudio = true;
    Step(2);
    // CreateAudio works as a one-shot trigger: the tool clears it once it has run.
    EXPECT_FALSE(tool->CreateAudio);
    ASSERT_NE(bare.transform().Find("CarEngineAudio"), nullptr);
    EXPECT_EQ(bare.transform().Find("CarEngineAudio")->localPosition(), Vector3());
    EXPECT_EQ(car->transform().childCount(), before) << "the template car has its own already";
}

}  // namespace
