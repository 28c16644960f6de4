// Leaving a car: the standstill wait, out through the door, the shortcuts (on its side, door
// blocked, rolling on), what the car is left as, and the vehicle camera presets.
#include <gtest/gtest.h>

#include "CarEntryFixture.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "missions/RaceScript.h"
#include "vehicles/CarScript.h"

using platform::Vector3;

namespace {

class CarExitTest : public CarEntryFixture {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it, so the test's later
    // checks still run and may fail too.
    void Drive() {
        Start({-2.6f, 0, 0.2f});
        ASSERT_GE(Enter(), 0) << "never got in";
    }
    // Holds the car at `v` m/s forwards for `seconds`.
    void Roll(float v, float seconds) {
        // The velocity is written again before each frame, so brakes and friction cannot bring the
        // car to rest while this runs. It replaces the whole vector, vertical part included.
        for (float t = 0; t < seconds; t += kDt) {
            carBody().SetVelocity(car().transform().forward() * v);
            Frames(1, kDt);
        }
    }
    // Height is dropped, leaving the distance over the ground.
    float PlayerToCar() {
        Vector3 d = player().transform().position() - car().transform().position();
        d.y = 0;
        return d.magnitude();
    }
};

TEST_F(CarExitTest, WaitsForStandstillThenClimbsOutOfTheDoorBesideTheCar) {
    Drive();
    Roll(4, 0.5f);
    hub().OnSwitchCarClick();
    // Checked before any frame runs, so the handbrake has to come from the click itself.
    EXPECT_TRUE(controller().ExitCar) << "the handbrake goes on";
    Frames(1, kDt);
    EXPECT_EQ(mode(), PlayerMode::LeavingCar);
    EXPECT_FALSE(player().activeSelf()) << "still rolling: the player stays in";
    // The player turns active when let out, which marks the end of the wait. It must take more
    // than 0.05 s from 4 m/s, and by then the speed must be down to 0.3 m/s.
    const float out = RunUntil([this] { return player().activeSelf(); }, 3);
    ASSERT_GE(out, 0);
    EXPECT_GT(out, 0.05f);
    EXPECT_LE(carBody().velocity().magnitude(), 0.3f);
    float widest = 0;
    ASSERT_GE(RunUntil(
                  [&] {
                      widest = std::max(widest, doorYaw());
                      return mode() == PlayerMode::OnFoot;
                  },
                  6),
              0);
    EXPECT_GE(widest, 55) << "the door opened";
    EXPECT_NEAR(doorYaw(), 0, 0.01f);
    EXPECT_GT(PlayerToCar(), 1.0f);
    EXPECT_LT(PlayerToCar(), 3.5f);
    // The car heads along +z with the driver's door on its -x side, so a negative x means the
    // player came out on the right side of it.
    EXPECT_LT(player().transform().position().x, -0.9f) << "on the driver's side";
    // Camera handed back, car parked.
    EXPECT_TRUE(orbit().enabled());
    EXPECT_FALSE(vehicleCamera().enabled());
    EXPECT_FALSE(controller().enabled());
    EXPECT_FALSE(carPart("DriverFigure").gameObject().activeSelf());
    // While driven the car carries the tag "PlayerCar"; leaving it changes the tag back.
    EXPECT_EQ(car().tag(), "AICars");
    EXPECT_TRUE(car().GetComponent<CarScript>()->DroveCar);
    EXPECT_FALSE(hub().Canvas->activeSelf());
    EXPECT_FALSE(hub().MPHText->enabled());
    EXPECT_TRUE(carPart("EnterArea").gameObject().GetComponent<platform::BoxCollider>()->enabled());
    EXPECT_FALSE(car().GetComponent<SeekSteer>()->Drive) << "left parked";
    // The car has its brakes on again: a person cannot push it away.
    EXPECT_FLOAT_EQ(controller().Wheels[0]->brakeTorque(), 100);
}

TEST_F(CarExitTest, ShortcutsPutThePlayerOutWithoutTheDoor) {
    // On its roof (at most two wheels down): beside the entry point at once.
    Drive();
    car().transform().SetRotation(platform::Quaternion::Euler(0, 0, 180));
    car().transform().SetPosition({0, 1.6f, 0});
    // The transform was moved by hand, so physics has to be told before the next step; the two
    // seconds then let the car settle on its roof.
    platform::Physics::SyncTransforms();
    Run(2.0f);
    // Taken after the car has settled, since the entry point moves with it.
    const Vector3 entry = carPart("EnterPos").position();
    hub().OnSwitchCarClick();
    // The 0.3 s limit is far below the time a walk out through the door takes, so passing it means
    // the shortcut was used.
    ASSERT_GE(RunUntil([this] { return mode() == PlayerMode::OnFoot; }, 0.3f), 0)
        << GUIControls::TotalColliders << " " << carBody().velocity().magnitude() << " "
        << car().transform().eulerAngles().z << " sleeping " << carBody().IsSleeping() << " grounded " << controller().groundedWheels();
    EXPECT_TRUE(hub().SetExitPlayer);
    EXPECT_LT(Vector3::Distance(player().transform().position(), entry), 1.0f)
        << "beside the entry point, not in the seat";
    EXPECT_NEAR(doorYaw(), 0, 0.01f) << "no door animation";
}

TEST_F(CarExitTest, BlockedDoorSideSendsThePlayerOverTheTop) {
    Drive();
    platform::SceneObject& wall = scene().CreateObject("Wall");
    // The wall's near face is 0.2 m from the door sill: -1.45 - 0.2 gives -1.65, and half its
    // thickness puts the centre at -1.75. It is added after getting in, as it would stand in the
    // way of the entry.
    wall.transform().SetPosition({-1.45f - 0.2f - 0.1f, 1, 0});
    wall.AddComponent<platform::BoxCollider>()->SetSize({0.2f, 2, 8});
    Run(0.1f);
    const Vector3 seat = carPart("EnterTarget").position();
    hub().OnSwitchCarClick();
    ASSERT_GE(RunUntil([this] { return mode() == PlayerMode::OnFoot; }, 0.3f), 0);
    EXPECT_TRUE(hub().SetExitPlayerX);
    const Vector3 p = player().transform().position();
    EXPECT_NEAR(p.x, seat.x, 0.3f);
    EXPECT_NEAR(p.z, seat.z, 0.3f);
    // Sideways the player stays within 0.3 m of the seat and comes out more than half a metre
    // above it.
    EXPECT_GT(p.y, seat.y + 0.5f) << "over the top, not out of the blocked door";
}

TEST_F(CarExitTest, CarThatWillNotStopPutsThePlayerOutAfterThreeSeconds) {
    Drive();
    Roll(5, 0.2f);
    hub().OnSwitchCarClick();
    // Roll keeps the car at 5 m/s, so the standstill does not come and time alone can end the
    // wait. After 2.8 s the player is still inside; the next 0.4 s passes the three-second mark.
    Roll(5, 2.8f);
    EXPECT_EQ(mode(), PlayerMode::LeavingCar);
    Roll(5, 0.4f);
    EXPECT_EQ(mode(), PlayerMode::OnFoot);
    EXPECT_TRUE(hub().SetExitPlayer);
}

TEST_F(CarExitTest, LeavingStopsOnlyThisCarsEffects) {
    Drive();
    auto* own = carPart("Fire1").gameObject().AddComponent<platform::ParticleSystem>();
    auto* elsewhere = scene().CreateObject("WreckFire").AddComponent<platform::ParticleSystem>();
    // Both are playing before the click, so the difference afterwards is due to leaving the car.
    // One hangs under the car's Fire1, the other has no tie to the car.
    own->Play();
    elsewhere->Play();
    hub().OnSwitchCarClick();
    ASSERT_GE(RunUntil([this] { return mode() == PlayerMode::OnFoot; }, 8), 0);
    EXPECT_FALSE(own->isPlaying());
    EXPECT_TRUE(elsewhere->isPlaying()) << "a fire elsewhere keeps burning";
}

TEST_F(CarExitTest, HeldByWaterDragThePlayerStaysIn) {
    Drive();
    // The car is not being rolled here, so it is the drag that keeps the player in. Two seconds
    // also stays short of the three after which a rolling car puts the player out.
    carBody().SetDrag(0.8f);
    hub().OnSwitchCarClick();
    Run(2);
    EXPECT_EQ(mode(), PlayerMode::LeavingCar);
    EXPECT_FALSE(player().activeSelf());
    carBody().SetDrag(0);
    EXPECT_GE(RunUntil([this] { return mode() == PlayerMode::OnFoot; }, 6), 0);
}

TEST_F(CarExitTest, VehicleCameraPresetsFollowCameraIntAndTheCarsMultiplier) {
    Drive();
    struct Case {
        int preset;
        // The multiplier shortens the distance by its full value and the height by a quarter of
        // it: for preset 2 with 0.4, 4.0 becomes 3.6 and 1.6 becomes 1.5.
        float multiplier, distance, height;
    } cases[] = {{1, 0, 3.4f, 1.4f}, {2, 0, 4.0f, 1.6f}, {3, 0, 2.8f, 1.1f}, {2, 0.4f, 3.6f, 1.5f}};
    for (const Case& c : cases) {
        GUIControls::CameraInt = c.preset;
        car().GetComponent<CarScript>()->CameraMultiplier = c.multiplier;
        hub().SetCarCamera();
        EXPECT_FLOAT_EQ(vehicleCamera().distance, c.distance) << c.preset;
        EXPECT_FLOAT_EQ(vehicleCamera().height, c.height) << c.preset;
    }
    // The 3.6 expected here is left over from the last case above, so adding or reordering cases
    // changes this check.
    GUIControls::CameraInt = 7;
    hub().SetCarCamera();
    EXPECT_FLOAT_EQ(vehicleCamera().distance, 3.6f) << "any other preset changes nothing";
}

TEST_F(CarExitTest, PausedGameNeitherEntersNorLeaves) {
    Start({-2.6f, 0, 0.2f});
    // The pause is set before the player has got in, so Drive() cannot be used here. Both
    // directions are tried: the click must leave the mode as it was on foot and again at the
    // wheel.
    GUIControls::GamePaused = true;
    hub().OnSwitchCarClick();
    Run(0.2f);
    EXPECT_EQ(mode(), PlayerMode::OnFoot);
    GUIControls::GamePaused = false;
    ASSERT_GE(Enter(), 0);
    GUIControls::GamePaused = true;
    hub().OnSwitchCarClick();
    Run(0.2f);
    EXPECT_EQ(mode(), PlayerMode::Driving);
}

TEST_F(CarExitTest, DuringARunningRaceTheSwitchAsksFirstAndStopsTime) {
    Start({-2.6f, 0, 0.2f}, [](platform::Scene& s) {
        // The race is already running when the player gets in, which shows that it holds up
        // leaving but not entering.
        s.CreateObject("Race").AddComponent<RaceScript>()->Race = true;
    });
    ASSERT_GE(Enter(), 0);
    hub().OnSwitchCarClick();
    Frames(1, kDt);
    // Must be an ASSERT, because the next line dereferences the panel.
    ASSERT_TRUE(hub().ExitRace);
    EXPECT_TRUE(hub().ExitRace->activeSelf());
    EXPECT_EQ(GUIControls::TimeScale, 0);
    // The question alone must not start the exit: the flag stays down and the mode stays Driving
    // while time stands still.
    EXPECT_FALSE(GUIControls::ExitCar) << "the player stays in the car";
    EXPECT_EQ(mode(), PlayerMode::Driving);
}

}  // namespace
