// Getting into a car: the walk to the door, the second entry point, the door probes, the
// 10 s fallback and cancelling with the stick.
#include <gtest/gtest.h>

#include "CarEntryFixture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "missions/CompleteMissions.h"

using platform::Vector3;

namespace {

class CarEntryTest : public CarEntryFixture {
protected:
    bool InteriorShown() {
        return carPart("CarInterior").gameObject().GetComponent<platform::MeshRenderer>()->enabled();
    }
};

TEST_F(CarEntryTest, WalksToTheDoorOpensItSitsInAndDrives) {
    Start({-2.6f, 0, 0.2f});
    EXPECT_TRUE(hub().SwitchCarButton->GetComponent<platform::Image>()->enabled()) << "the area offers the button";
    EXPECT_EQ(GUIControls::CurrentPlayer.get(), &car());
    hub().OnSwitchCarClick();
    Frames(1, kDt);
    EXPECT_EQ(mode(), PlayerMode::EnteringCar);
    EXPECT_TRUE(InteriorShown());
    EXPECT_EQ(player().transform().parent(), &car().transform());
    float widest = 0;
    bool handOnDoor = false, vehicleCamDuringEntry = false;
    const float took = RunUntil(
        [&] {
            widest = std::max(widest, doorYaw());
            handOnDoor = handOnDoor || (CarEnterExit::EnterCar && GunIK::SetCarIK);
            vehicleCamDuringEntry = vehicleCamDuringEntry || (mode() == PlayerMode::EnteringCar && vehicleCamera().enabled());
            return mode() == PlayerMode::Driving;
        },
        12);
    ASSERT_GE(took, 0) << "never got in";
    EXPECT_LT(took, 8) << "the door, not the 10 s fallback, let the player in";
    EXPECT_GE(widest, 40) << "the door swings open";
    EXPECT_TRUE(handOnDoor) << "the left hand reaches the handle";
    EXPECT_TRUE(vehicleCamDuringEntry) << "the view changes while the door is open";
    EXPECT_NEAR(doorYaw(), 0, 0.01f) << "and shuts";
    EXPECT_TRUE(controller().enabled());
    EXPECT_FALSE(player().activeSelf());
    EXPECT_TRUE(carPart("DriverFigure").gameObject().activeSelf()) << "someone shows in the seat";
    EXPECT_EQ(car().tag(), "PlayerCar");
    EXPECT_TRUE(hub().Canvas->activeSelf());
    EXPECT_FALSE(orbit().enabled());
    EXPECT_EQ(vehicleCamera().playerCar.get(), &car().transform());
    EXPECT_FALSE(car().GetComponent<SeekSteer>()->enabled()) << "a traffic car's driver is switched off";
}

TEST_F(CarEntryTest, FromTheFarSideThePlayerWalksRoundBySecondEntryPoint) {
    // In the entry point's frame (it faces along the car, x towards the car) the far side
    // beyond x = 5 takes "EnterPos1" first; nearer players walk straight to "EnterPos".
    struct Case {
        float x;
        const char* first;
    } cases[] = {{4.6f, "EnterPos1"}, {2.4f, "EnterPos"}};
    for (const Case& c : cases) {
        Start({c.x, 0, 0.1f}, [](platform::Scene& s) {
            // The far side has its own trigger here, so the switch button can be pressed there.
            platform::SceneObject& area = s.CreateObject("EnterArea", &s.Find("Car(Clone)")->transform());
            area.transform().SetLocalPosition({3.5f, 1, 0.1f});
            auto* box = area.AddComponent<platform::BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize({4, 2, 3});
        });
        hub().OnSwitchCarClick();
        Frames(1, kDt);
        ASSERT_TRUE(hub().EnterPos) << c.x;
        EXPECT_EQ(hub().EnterPos->gameObject().name(), c.first) << c.x;
        bool switched = false;
        float took = RunUntil(
            [&] {
                switched = switched || (hub().EnterPos && hub().EnterPos->gameObject().name() == "EnterPos");
                return mode() == PlayerMode::Driving;
            },
            12);
        EXPECT_TRUE(switched) << c.x;
        EXPECT_GE(took, 0) << c.x;
    }
}

TEST(DoorArrival, ToleranceWidensWithTheCarsRoll) {
    const struct {
        float roll, tolerance;
    } cases[] = {{0, 0.15f}, {5, 0.15f}, {8, 0.2f}, {10, 0.2f}, {10.5f, 0.3f}, {40, 0.3f}, {299, 0.3f}, {300, 0.15f},
                 {350, 0.15f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(GUIControls::DoorArrivalTolerance(c.roll), c.tolerance) << c.roll;
}

TEST_F(CarEntryTest, LeavingOneAreaWhileStillInAnotherPicksThatCarWithinASecond) {
    // A second car facing the other way, its driver's side towards the first: the two entry
    // areas overlap where the player stands.
    Start({-2.5f, 0, 0}, [](platform::Scene& s) {
        platform::SceneObject* other = platform::Instantiate(content::templates::kCarPrefab, {-4.3f, 0.02f, 0},
                                                             platform::Quaternion::Euler(0, 180, 0), nullptr, &s);
        other->SetName("Other");
    });
    CarEnterExit& areas = *player().GetComponent<CarEnterExit>();
    platform::SceneObject& other = *scene().Find("Other");
    platform::SceneObject* first = GUIControls::CurrentPlayer.get();
    ASSERT_TRUE(first == &car() || first == &other);
    platform::SceneObject& second = first == &car() ? other : car();
    // The player walks out of the current car's area only.
    areas.OnTriggerExit(*first->transform().Find("EnterArea")->gameObject().GetComponent<platform::BoxCollider>());
    EXPECT_TRUE(areas.StartEnterTimer);
    EXPECT_FALSE(hub().SwitchCarButton->GetComponent<platform::Image>()->enabled());
    Run(0.1f);
    EXPECT_EQ(areas.CurrentPlayer.get(), &second) << "still standing in its area";
    EXPECT_EQ(GUIControls::CurrentPlayer.get(), &second);
    EXPECT_TRUE(hub().SwitchCarButton->GetComponent<platform::Image>()->enabled());
    EXPECT_FALSE(areas.StartEnterTimer) << "the window closes once a car is taken";
}

TEST_F(CarEntryTest, HelicopterAreaOffersTheSwitchOnlyAfterTheNinthMission) {
    for (int position : {6, 7}) {
        Start({20, 0, 0});
        CompleteMissions::CurrentMission = position;
        CarEnterExit& areas = *player().GetComponent<CarEnterExit>();
        auto* text = scene().CreateObject("HelicopterText").AddComponent<platform::Text>();
        text->SetEnabled(false);
        areas.HelicopterText = text;
        platform::SceneObject& heli = scene().CreateObject("Helicopter");
        auto& area = scene().CreateObject("HelicopterArea", &heli.transform());
        area.AddComponent<platform::BoxCollider>()->SetIsTrigger(true);
        areas.OnTriggerEnter(*area.GetComponent<platform::BoxCollider>());
        const bool shown = hub().SwitchCarButton->GetComponent<platform::Image>()->enabled();
        EXPECT_EQ(shown, position > 6) << position;
        EXPECT_EQ(CarEnterExit::HelicopterAreaEntered, position > 6);
        EXPECT_EQ(text->enabled(), position <= 6);
        if (position <= 6) {
            EXPECT_EQ(text->text, "Complete mission 9 to unlock the helicopter.");
        }
        CompleteMissions::CurrentMission = 0;
    }
}

TEST_F(CarEntryTest, DoorProbesMeasureGroundBelowAndObstacleBesideTheDoor) {
    Start({-2.6f, 0, 0.2f}, [](platform::Scene& s) {
        // A wall 0.25 m beside the driver's door sill.
        platform::SceneObject& wall = s.CreateObject("Wall");
        wall.transform().SetPosition({-1.45f - 0.25f - 0.1f, 1, 0});
        wall.AddComponent<platform::BoxCollider>()->SetSize({0.2f, 2, 6});
    });
    hub().EnterPos = &carPart("EnterPos");
    GUIControls::CurrentPlayer = &car();
    EXPECT_NEAR(hub().GetEnterColliderPosY(), 0.3f, 0.08f) << "the ground just below the door";
    EXPECT_NEAR(hub().GetEnterColliderPosX(), 0.25f, 0.05f) << "the wall beside it";
    // Nothing to measure from: the player itself, or no entry point.
    GUIControls::CurrentPlayer = &player();
    EXPECT_EQ(hub().GetEnterColliderPosY(), 1);
    EXPECT_EQ(hub().GetEnterColliderPosX(), 1);
    GUIControls::CurrentPlayer = &car();
    hub().EnterPos.reset();
    EXPECT_EQ(hub().GetEnterColliderPosY(), 1);
}

TEST_F(CarEntryTest, WithoutGroundAtTheDoorOnlyTheTenSecondFallbackLetsThePlayerIn) {
    // The car stands on a block 1.2 m high; the player walks up on a ramp-less side: the
    // ground probe finds nothing near, so the door never opens.
    Start({-2.6f, 0, 0.2f}, {}, 0);
    hub().NPCMask = 0;  // the probe hits nothing: no ground found at the door
    hub().OnSwitchCarClick();
    const float took = RunUntil([this] { return mode() == PlayerMode::Driving; }, 12);
    EXPECT_GT(took, 9.5f);
    EXPECT_LT(took, 10.6f);
    EXPECT_FALSE(hub().StartEnterCarTimer);
    EXPECT_FLOAT_EQ(hub().EnterCarTimer, 7) << "re-armed";
    EXPECT_NEAR(doorYaw(), 0, 0.01f);
}

TEST_F(CarEntryTest, FallbackDuringTheDoorSwingLeavesTheDoorShut) {
    Start({-2.6f, 0, 0.2f});
    hub().OnSwitchCarClick();
    ASSERT_GE(RunUntil([this] { return doorYaw() > 15; }, 8), 0);
    hub().EnterCarTimer = 0.001f;
    Frames(2, kDt);
    EXPECT_EQ(mode(), PlayerMode::Driving);
    EXPECT_NEAR(doorYaw(), 0, 0.01f) << "not left mid-swing";
    EXPECT_FALSE(CarEnterExit::EnterCar) << "the hand lets go of the handle";
}

TEST_F(CarEntryTest, StickCancelsTheWalkAndUndoesWhatTheEntryStarted) {
    Start({-5.5f, 0, 0.2f}, [](platform::Scene& s) {
        platform::SceneObject& area = s.Find("Car(Clone)")->transform().Find("EnterArea")->gameObject();
        // A wide area, so that the walk from 5 m away is long enough to cancel.
        area.GetComponent<platform::BoxCollider>()->SetSize({8, 2, 4});
    });
    GunIK::IsAiming = true;  // the weapon was up
    auto* buttons = hub().Canvas->GetComponentInChildren<VehicleInputButton>(true);
    ASSERT_NE(buttons, nullptr);
    hub().OnSwitchCarClick();
    Run(0.3f);
    ASSERT_EQ(mode(), PlayerMode::EnteringCar);
    ASSERT_TRUE(GUIControls::CanResetPlayer);
    GunIK::IsAiming = false;  // lowered for the car
    ControlScript::Input = {0, 1, 0};
    Run(0.2f);
    ControlScript::Input = {};
    Run(0.1f);
    EXPECT_EQ(mode(), PlayerMode::OnFoot);
    EXPECT_EQ(player().transform().parent(), nullptr);
    EXPECT_FALSE(InteriorShown());
    EXPECT_FALSE(GunIK::EnterCar);
    EXPECT_TRUE(GunIK::SetAim || GunIK::IsAiming) << "the weapon goes back up";
    EXPECT_FALSE(buttons->enabled()) << "the car's own buttons are off again";
    EXPECT_FALSE(car().GetComponent<SeekSteer>()->EnterCar);
    EXPECT_TRUE(car().GetComponent<SeekSteer>()->Drive) << "the driver is released";
    EXPECT_NEAR(doorYaw(), 0, 0.01f);
    // Once at the door it can no longer be cancelled.
    GunIK::SetAim = false;
    Start({-2.6f, 0, 0.2f});
    hub().OnSwitchCarClick();
    ASSERT_GE(RunUntil([this] { return hub().InEnterPos; }, 6), 0);
    ControlScript::Input = {0, 1, 0};
    Run(0.3f);
    ControlScript::Input = {};
    EXPECT_NE(mode(), PlayerMode::OnFoot);
    EXPECT_GE(RunUntil([this] { return mode() == PlayerMode::Driving; }, 8), 0);
}

}  // namespace
