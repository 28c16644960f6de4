/*
 * Puts the template car on a wide flat road and checks how the controller turns button values and
 * flags into wheel torque, steering, gear and speed readings. Driving tests press buttons through
 * Hold, run frames of 0.02 s, then read the controller, the wheels or the body; the speed text
 * tests set the body's velocity and call Update directly. Button values ramp rather than jump, so
 * frames must pass before a press has its full effect. The last group checks those buttons alone,
 * in a scene with no car.
 */
#include <gtest/gtest.h>

#include "combat/CharacterWeapon.h"
#include "game/vehicles/VehicleRig.h"
#include "world/CarSpawnScript.h"
#include "world/SpawnPolice.h"

// The controller's contract on flat ground: the speed text and the statics it sets, the
// leaving handbrake, the wheel count while leaving, the buttons it reads.
namespace {

using platform::Vector3;

class VehicleControllerTest : public VehicleRig {};

TEST_F(VehicleControllerTest, SettlesOnItsWheelsAtRest) {
    LoadFlat();
    Seconds(2);
    EXPECT_EQ(ctl->groundedWheels(), 4);
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
    EXPECT_NEAR(car->transform().position().y, 0.0f, 0.08f) << "the origin rests on the ground";
    EXPECT_EQ(mphText->text, "0 mph");
}

TEST_F(VehicleControllerTest, SpeedTextAndStaticsFollowTheSpeed) {
    LoadFlat();
    Step(1);
    struct Case {
        float mps;
        const char* text;
        int spawnInt;
        bool canSpawn;
        int fireDist;
    } cases[] = {
        {0.0f, "0 mph", 1, true, 1},
        {7.5f, "30 mph", 1, true, 1},    // 30 mph is still slow
        {7.6f, "30 mph", 2, false, 3},   // shows 30, but 30.4 counts as fast
        {15.0f, "60 mph", 2, false, 3},
        {2.0f, "8 mph", 1, true, 1},
    };
    // The text shows 4 times the metres per second with the fraction cut off (7.6 gives 30.4,
    // shown as 30), while speed holds 3 times (22.8). The last case follows a fast one, so the
    // slow values must be written back and not just be left over from the start.
    for (const Case& c : cases) {
        body->SetVelocity({0, 0, c.mps});
        // A direct call leaves out the physics step, which could change the velocity just set.
        ctl->Update();
        EXPECT_EQ(mphText->text, c.text) << c.mps;
        EXPECT_EQ(SpawnPolice::SpawnInt, c.spawnInt) << c.mps;
        EXPECT_EQ(CarSpawnScript::CanSpawnCars2, c.canSpawn) << c.mps;
        EXPECT_EQ(CharacterWeapon::FireDistMultiplier, c.fireDist) << c.mps;
        EXPECT_FLOAT_EQ(ctl->speed, 3.0f * c.mps);
    }
}

TEST_F(VehicleControllerTest, SpeedTextIsRewrittenOnlyWhenTheFigureChanges) {
    LoadFlat();
    Step(1);
    body->SetVelocity({0, 0, 5.0f});
    ctl->Update();
    ASSERT_EQ(mphText->text, "20 mph");
    // A marker in place of the text reveals a rewrite: 5.2 m/s still gives 20, so the marker must
    // survive, and 5.3 gives 21.2, which must replace it.
    mphText->text = "kept";
    body->SetVelocity({0, 0, 5.2f});  // 20.8: still 20
    ctl->Update();
    EXPECT_EQ(mphText->text, "kept");
    body->SetVelocity({0, 0, 5.3f});
    ctl->Update();
    EXPECT_EQ(mphText->text, "21 mph");
}

TEST_F(VehicleControllerTest, ExitCarHandbrakeStopsTheCar) {
    LoadFlat();
    Seconds(1);
    Hold(gas, true);
    Seconds(4);
    ASSERT_GT(ForwardSpeed(), 8.0f);
    Vector3 from = car->transform().position();
    ctl->ExitCar = true;  // gas still held: leaving overrides it
    Step(1);
    for (int i : {VehicleController::FrontLeft, VehicleController::FrontRight}) {
        EXPECT_FLOAT_EQ(ctl->Wheels[static_cast<size_t>(i)]->brakeTorque(), ctl->brake * 50);
        EXPECT_FLOAT_EQ(ctl->Wheels[static_cast<size_t>(i)]->motorTorque(), 0);
    }
    // The rear brakes twice as hard as the front yet keeps full sideways grip, unlike the
    // handbrake button, which changes this stiffness to let the rear slide.
    for (int i : {VehicleController::RearLeft, VehicleController::RearRight}) {
        EXPECT_FLOAT_EQ(ctl->Wheels[static_cast<size_t>(i)]->brakeTorque(), ctl->brake * 100);
        EXPECT_FLOAT_EQ(ctl->Wheels[static_cast<size_t>(i)]->motorTorque(), 0);
        EXPECT_FLOAT_EQ(ctl->Wheels[static_cast<size_t>(i)]->sidewaysFriction().stiffness, 1.0f);
    }
    Seconds(4);
    EXPECT_LT(body->velocity().magnitude(), 0.2f);
    EXPECT_LT(Vector3::Distance(from, car->transform().position()), 25.0f);
    // Straight, too: the rear keeps its grip while the car stops.
    EXPECT_NEAR(HeadingOff(0), 0.0f, 3.0f);

    // Entering again releases it: the car drives off.
    ctl->ExitCar = false;
    // The gas button has been held all along, so clearing the flag is enough to bring the drive
    // back.
    Seconds(2);
    EXPECT_GT(ForwardSpeed(), 3.0f);
}

TEST_F(VehicleControllerTest, CountsWheelsOnTheGroundOnlyWhileLeaving) {
    LoadFlat();
    Seconds(1);
    // Four wheels cannot give a count of 99, so it shows whether anything was written. The static
    // GUIControls::ExitCar set below is separate from the controller's own ExitCar, which brakes
    // the car.
    GUIControls::TotalColliders = 99;
    Step(2);
    EXPECT_EQ(GUIControls::TotalColliders, 99) << "untouched unless the hub's ExitCar is set";
    GUIControls::ExitCar = true;
    Step(1);
    EXPECT_EQ(GUIControls::TotalColliders, 4);
    // Lifted off the ground, no wheel touches.
    car->transform().SetPosition({0, 3, 0});
    Step(2);  // the count reads the wheels of the step before
    EXPECT_EQ(GUIControls::TotalColliders, 0);
}

TEST_F(VehicleControllerTest, ThrottleIsGasMinusBrakeAndBrakeReversesFromRest) {
    LoadFlat();
    Seconds(1);
    Hold(gas, true);
    Hold(brakeBtn, true);
    // Both buttons ramp at the same rate, so gas minus brake stays 0 on the way up as well as at 1
    // - 1.
    Seconds(1);
    EXPECT_NEAR(ctl->throttle, 0.0f, 1e-4f);
    EXPECT_LT(body->velocity().magnitude(), 0.3f) << "both pedals cancel out";
    Hold(gas, false);
    Seconds(3);
    EXPECT_LT(ForwardSpeed(), -1.0f) << "the brake pedal at rest backs the car up";
    EXPECT_EQ(ctl->gear, -1);
    EXPECT_GE(ForwardSpeed(), -ctl->maxReverseSpeed - 0.5f);
}

// The gear always indexes the ratio table, which a template may shorten (or empty) after the car
// has shifted up.
TEST_F(VehicleControllerTest, GearStaysOnAShortenedOrEmptyTable) {
    LoadFlat();
    Seconds(1);
    Hold(gas, true);
    Seconds(4);
    ASSERT_GT(ctl->gear, 0);
    // The car is in a gear above 0, so a one-entry table leaves its index past the end; the
    // controller has to bring it back to 0 before it reads a ratio.
    ctl->gearRatios = {3.0f};
    Seconds(0.5f);
    EXPECT_EQ(ctl->gear, 0);
    ctl->gearRatios.clear();
    // With no ratios at all, 0 is only a resting value and not a valid index, so code that reads a
    // ratio must check for an empty table first.
    ctl->gear = 3;
    Seconds(0.5f);
    EXPECT_EQ(ctl->gear, 0);
    EXPECT_GT(ForwardSpeed(), 1.0f) << "with no table the car drives straight through";
}

TEST_F(VehicleControllerTest, SteersWithArrowsOrWithTheStick) {
    LoadFlat();
    Seconds(1);
    Hold(right, true);
    Seconds(1);
    EXPECT_GT(ctl->Wheels[VehicleController::FrontLeft]->steerAngle(), 20.0f);
    EXPECT_FLOAT_EQ(ctl->Wheels[VehicleController::RearLeft]->steerAngle(), 0.0f);
    Hold(right, false);
    Hold(left, true);
    Seconds(1);
    EXPECT_LT(ctl->Wheels[VehicleController::FrontRight]->steerAngle(), -20.0f);
    Hold(left, false);
    // With the stick, the arrows are ignored.
    VehicleController::SteeringInt = 1;
    // Left is held against a stick pushed to the right, so the sign of the result shows which one
    // is read.
    Hold(left, true);
    ControlScript::InputX = 0.5f;
    Seconds(1);
    EXPECT_NEAR(ctl->steerInput, 0.5f, 1e-4f);
    EXPECT_GT(ctl->Wheels[VehicleController::FrontLeft]->steerAngle(), 10.0f);
}

TEST_F(VehicleControllerTest, HandbrakeLocksTheRearAndLetsItSlide) {
    LoadFlat();
    Seconds(1);
    Hold(gas, true);
    Seconds(4);
    Hold(gas, false);
    Hold(hand, true);
    // Ten frames bring the button only to 10 * 0.02 * 3 = 0.6, so the handbrake has to engage
    // before the button is fully down.
    Seconds(0.2f);
    EXPECT_TRUE(ctl->handbrake);
    auto& rear = *ctl->Wheels[VehicleController::RearLeft];
    EXPECT_GE(rear.brakeTorque(), ctl->brake * 100);
    EXPECT_FLOAT_EQ(rear.sidewaysFriction().stiffness, ctl->handbrakeSidewaysStiffness);
    EXPECT_FLOAT_EQ(ctl->Wheels[VehicleController::FrontLeft]->brakeTorque(), 0.0f);
    Hold(hand, false);
    Seconds(0.5f);
    EXPECT_FALSE(ctl->handbrake);
    EXPECT_FLOAT_EQ(rear.sidewaysFriction().stiffness, 1.0f);
}

TEST_F(VehicleControllerTest, DisabledTheCarIsAPlainBody) {
    LoadFlat();
    Seconds(1);
    Hold(gas, true);
    Seconds(2);
    ctl->SetEnabled(false);
    // Read with no frame in between: switching off must itself clear the torque, since a disabled
    // controller no longer updates the wheels and leftover torque would go on pushing the car.
    for (auto& w : ctl->Wheels) EXPECT_FLOAT_EQ(w->motorTorque(), 0.0f);
    float v = ForwardSpeed();
    Seconds(1);
    EXPECT_LT(ForwardSpeed(), v) << "it coasts";
}

class VehicleInputButtonTest : public testing_support::SceneFixture {};

TEST_F(VehicleInputButtonTest, RampsThreePerSecondAndStartsAtZero) {
    platform::Scene& s = Load([](platform::Scene& sc) {
        auto& canvas = sc.CreateObject("Canvas");
        // No kind is set here, yet the lookup for Gas below expects this button's value, so the
        // test relies on Gas being the default kind.
        sc.CreateObject("GasPedal", &canvas.transform()).AddComponent<VehicleInputButton>();
    });
    auto* b = s.Find("Canvas/GasPedal")->GetComponent<VehicleInputButton>();
    platform::PointerEventData e;
    b->OnPointerDown(e);
    Frames(10, 0.02f);
    EXPECT_NEAR(b->value, 0.6f, 1e-4f);
    EXPECT_NEAR(VehicleInputButton::Value(VehicleInputButton::Kind::Gas), 0.6f, 1e-4f);
    Frames(10, 0.02f);
    EXPECT_FLOAT_EQ(b->value, 1.0f) << "held, it stays at 1";
    b->OnPointerUp(e);
    Frames(5, 0.02f);
    EXPECT_NEAR(b->value, 0.7f, 1e-4f);
    // Switched off and on again, it starts from 0.
    platform::SceneObject* canvas = s.Find("Canvas");
    // The value was still 0.7, yet the lookup must give 0 at once, with no frame in between.
    SetInputButtons(canvas, false);
    EXPECT_FALSE(b->enabled());
    EXPECT_FLOAT_EQ(VehicleInputButton::Value(VehicleInputButton::Kind::Gas), 0.0f);
    SetInputButtons(canvas, true);
    EXPECT_TRUE(b->enabled());
    EXPECT_FLOAT_EQ(b->value, 0.0f);
    Frames(1, 0.02f);
    EXPECT_FLOAT_EQ(b->value, 0.0f) << "no finger holds it after the switch";
}

TEST_F(VehicleInputButtonTest, AttachCarButtonsFindsTheHudButtonsByName) {
    platform::Scene& s = Load([](platform::Scene& sc) {
        auto& canvas = sc.CreateObject("Canvas");
        auto& pedals = sc.CreateObject("Pedals", &canvas.transform());
        // The pedals sit one level deeper than the steering buttons, so the search has to go below
        // direct children. Six candidates are made and five counted, because Jump is no car
        // button.
        for (const char* n : {"GasPedal", "BrakePedal", "HandbrakeButton"}) sc.CreateObject(n, &pedals.transform());
        for (const char* n : {"SteerLeftButton", "SteerRightButton", "Jump"}) sc.CreateObject(n, &canvas.transform());
    });
    EXPECT_EQ(AttachCarButtons(*s.Find("Canvas")), 5);
    auto* right = s.Find("Canvas/SteerRightButton")->GetComponent<VehicleInputButton>();
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->kind, VehicleInputButton::Kind::Right);
    EXPECT_EQ(right->key, "d");
    EXPECT_EQ(s.Find("Canvas/Jump")->GetComponent<VehicleInputButton>(), nullptr);
    EXPECT_EQ(s.Find("Canvas/Pedals/HandbrakeButton")->GetComponent<VehicleInputButton>()->kind,
              VehicleInputButton::Kind::Handbrake);
}

TEST_F(VehicleInputButtonTest, KeyboardKeyHoldsItToo) {
    platform::Scene& s = Load([](platform::Scene& sc) {
        auto* b = sc.CreateObject("BrakePedal").AddComponent<VehicleInputButton>();
        b->kind = VehicleInputButton::Kind::Brake;
        b->key = "s";
    });
    auto* b = s.Find("BrakePedal")->GetComponent<VehicleInputButton>();
    platform::Input::FeedKey("s", true);
    // The key drives the same ramp as a finger, with no pointer event: 5 * 0.02 * 3 = 0.3, and
    // five frames back to 0.
    Frames(5, 0.02f);
    EXPECT_NEAR(b->value, 0.3f, 1e-4f);
    platform::Input::FeedKey("s", false);
    Frames(5, 0.02f);
    EXPECT_FLOAT_EQ(b->value, 0.0f);
}

}  // namespace
