// Onto a motorbike and off again through the hub: the side the player mounts from, taking over
// in the riding pose, the dismount to the free side, and being thrown off in a hard crash.
#include "CarEntryFixture.h"
#include "content/templates/Motorbike.h"
#include "platform/physics/SphereCollider.h"
#include "vehicles/MotorScript.h"

using platform::Vector3;

namespace {

class MotorbikeMount : public CarEntryFixture {
protected:
    // A motorbike at (0, 0, 10) heading +z beside the fixture's car; the player at `feet`.
    void StartBike(Vector3 feet, std::function<void(platform::Scene&)> extra = {}) {
        Start(feet, [extra](platform::Scene& s) {
            content::templates::RegisterMotorbike();
            platform::Instantiate(content::templates::kMotorbikePrefab, {0, 0.02f, 10}, platform::Quaternion::identity(),
                                  nullptr, &s);
            if (extra) extra(s);
        });
    }
    platform::SceneObject& bike() { return *scene().Find(std::string(content::templates::kMotorbikePrefab) + "(Clone)"); }
    MotorScript& motor() { return *bike().GetComponent<MotorScript>(); }
    float Mount(float limit = 8) {
        hub().OnSwitchCarClick();
        return RunUntil([this] { return mode() == PlayerMode::Riding; }, limit);
    }
};

TEST_F(MotorbikeMount, MountsFromTheNearerSideAndRidesInThePose) {
    const struct {
        float x;
        const char* side;
        int animation;
    } sides[] = {{1.2f, "EnterPos1", 0}, {-1.2f, "EnterPos2", 1}};
    for (const auto& c : sides) {
        StartBike({c.x, 0, 10});
        ASSERT_EQ(GUIControls::CurrentPlayer.get(), &bike()) << c.side;
        hub().OnSwitchCarClick();
        Run(0.1f);
        EXPECT_EQ(mode(), PlayerMode::MountingMotorbike);
        ASSERT_TRUE(hub().EnterMotorPos);
        EXPECT_EQ(hub().EnterMotorPos->gameObject().name(), c.side);
        EXPECT_EQ(hub().EnterAnimation, c.animation);
        EXPECT_GE(RunUntil([this] { return mode() == PlayerMode::Riding; }, 8), 0) << c.side;
        EXPECT_TRUE(motor().PlayerMotor);
        EXPECT_EQ(player().transform().parent(), motor().Chassis.get());
        EXPECT_TRUE(hub().CarCamera->enabled());
        EXPECT_TRUE(hub().CarCamera->MotorCamera);
        EXPECT_EQ(bike().GetComponent<platform::RigidBody>()->mass(), 150);
        // The riding buttons show instead of the car's pedals.
        EXPECT_NE(scene().Find("Drive"), nullptr);
        EXPECT_EQ(scene().Find("GasPedal"), nullptr);
    }
}

TEST_F(MotorbikeMount, ABadlyDamagedBikeCannotBeMounted) {
    for (int totals : {24, 25}) {
        StartBike({1.2f, 0, 10});
        motor().Totals = totals;
        hub().OnSwitchCarClick();
        Run(0.1f);
        EXPECT_EQ(mode() == PlayerMode::MountingMotorbike, totals == 25) << totals;
    }
}

TEST_F(MotorbikeMount, StepsOffToTheFreeSideOnceStopped) {
    // Clear on the right: off at "EnterPos1"; a wall on the right: off at "EnterPos2".
    for (bool wall : {false, true}) {
        StartBike({1.2f, 0, 10}, [wall](platform::Scene& s) {
            if (!wall) return;
            auto& w = s.CreateObject("Wall");
            w.SetLayer(content::layers::Environment);
            w.transform().SetPosition({2.2f, 1, 10});
            w.AddComponent<platform::BoxCollider>()->SetSize({0.4f, 2, 6});
        });
        ASSERT_GE(Mount(), 0) << wall;
        hub().OnSwitchCarClick();
        Run(0.05f);
        EXPECT_EQ(mode(), PlayerMode::Dismounting);
        EXPECT_GE(RunUntil([this] { return mode() == PlayerMode::OnFoot; }, 6), 0) << wall;
        ASSERT_TRUE(hub().ExitMotorPos);
        EXPECT_EQ(hub().ExitMotorPos->gameObject().name(), wall ? "EnterPos2" : "EnterPos1");
        EXPECT_EQ(player().transform().parent(), nullptr);
        EXPECT_FALSE(motor().PlayerMotor);
        EXPECT_EQ(bike().GetComponent<platform::RigidBody>()->mass(), 15);
        EXPECT_TRUE(orbit().enabled());
        EXPECT_FALSE(vehicleCamera().enabled());
        // Off on the side it chose.
        const float side = bike().transform().InverseTransformPoint(player().transform().position()).x;
        EXPECT_EQ(side > 0, !wall) << side;
    }
}

TEST_F(MotorbikeMount, AHardCrashThrowsThePlayerWhoGetsUpOnFoot) {
    // A wall across the road 25 m ahead.
    StartBike({1.2f, 0, 10}, [](platform::Scene& s) {
        auto& w = s.CreateObject("Wall");
        w.SetLayer(content::layers::Environment);
        w.transform().SetPosition({0, 1.5f, 35});
        w.AddComponent<platform::BoxCollider>()->SetSize({20, 3, 1});
    });
    ASSERT_GE(Mount(), 0);
    Run(0.1f);  // the riding buttons start (and let go of everything)
    MotorScript::AxisInputs[0] = true;
    const float thrown = RunUntil([this] { return hub().DidHitMotor(); }, 10);
    MotorScript::AxisInputs[0] = false;
    ASSERT_GE(thrown, 0) << "never thrown; bike at " << bike().transform().position().z;
    EXPECT_FALSE(motor().PlayerMotor);
    EXPECT_EQ(player().transform().parent(), nullptr);
    EXPECT_FALSE(GUIControls::VehicleControlling);
    EXPECT_TRUE(orbit().enabled());
    // The switch button stays hidden until the player is up again, then on foot.
    Run(0.2f);
    EXPECT_FALSE(hub().SwitchCarButton->GetComponent<platform::Image>()->enabled());
    EXPECT_GE(RunUntil([this] { return !hub().DidHitMotor(); }, 6), 0);
    EXPECT_EQ(mode(), PlayerMode::OnFoot);
    EXPECT_FALSE(player().transform().Find("MotorCollider")->gameObject().GetComponent<platform::SphereCollider>()->enabled());
}

}  // namespace
