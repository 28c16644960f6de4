// The motorbike's ride model on flat ground: throttle through the gears, a leaning turn,
// braking to rest, staying upright, and what hard contacts do.
#include <cmath>
#include <functional>

#include "content/GameLayers.h"
#include "content/templates/Motorbike.h"
#include "core/GUIControls.h"
#include "core/Statics.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"
#include "RideFixture.h"
#include "support/SceneFixture.h"
#include "platform/render/Camera.h"
#include "vehicles/MotorScript.h"
#include "world/CarSpawnScript.h"

using platform::Mathf;
using platform::Vector3;

namespace {

class MotorbikeRide : public RideFixture {
protected:
    platform::SceneObject* bike = nullptr;
    MotorScript* m = nullptr;
    platform::RigidBody* body = nullptr;

    // A ridden bike on a large flat road at the origin heading +z, with an optional wall.
    void LoadFlat(std::function<void(platform::Scene&)> extra = {}) {
        Load([&](platform::Scene& s) {
            content::RegisterGameLayers();
            content::templates::RegisterMotorbike();
            AddFlatRoad(s, "Roads", 3000);
            if (extra) extra(s);
            bike = platform::Instantiate(content::templates::kMotorbikePrefab, {0, 0.02f, 0},
                                         platform::Quaternion::identity(), nullptr, &s);
            m = bike->GetComponent<MotorScript>();
            body = bike->GetComponent<platform::RigidBody>();
        });
        Step(5);
        m->PlayerMotor = true;
        m->OnEnterMotor();
        Step(25);  // settles on its springs
    }
    void Step(int frames) { Frames(frames, 0.02f); }
    void Ride(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }
    void Hold(int axis, bool on) { MotorScript::AxisInputs[static_cast<size_t>(axis)] = on; }
    float Pitch() const { return Mathf::DeltaAngle(0, bike->transform().eulerAngles().x); }
    float Roll() const { return Mathf::DeltaAngle(0, bike->transform().eulerAngles().z); }
    float Speed() const { return body->velocity().magnitude(); }
    float Forward() const { return Vector3::Dot(body->velocity(), bike->transform().forward()); }
    float Heading() const { return bike->transform().eulerAngles().y; }
    // Full throttle until the speed value passes `value` (at most 30 s).
    void RideUpTo(float value) {
        Hold(0, true);
        for (int i = 0; i < 1500 && m->Velocity <= value; ++i) Step(1);
        Hold(0, false);
    }
    bool Upright() const { return std::fabs(Roll()) < 5 && std::fabs(Pitch()) < 15 && bike->transform().position().y > -0.2f; }
};

TEST_F(MotorbikeRide, ThrottleRunsUpThroughTheGearsToTopAndStaysUpright) {
    LoadFlat();
    ASSERT_TRUE(Upright()) << "pitch " << Pitch() << " roll " << Roll() << " y " << bike->transform().position().y;
    Hold(0, true);
    int highest = 0;
    for (int i = 0; i < 60 * 50 && m->CurrentGear < 5; ++i) {
        Step(1);
        highest = std::max(highest, m->CurrentGear);
        ASSERT_TRUE(Upright()) << "frame " << i << " pitch " << Pitch() << " roll " << Roll() << " y "
                               << bike->transform().position().y;
        ASSERT_LE(m->CurrentGear, 5);
    }
    EXPECT_EQ(m->CurrentGear, 5);
    EXPECT_GT(m->Velocity, static_cast<float>(m->GearShiftVelocities[4]));
    // Straight ahead: the bike went along +z.
    EXPECT_GT(bike->transform().position().z, 100);
    EXPECT_LT(std::fabs(bike->transform().position().x), 5);
}

TEST_F(MotorbikeRide, GearsShiftUpAtTheirSpeedsAndDownBelowHalfThePreviousOne) {
    LoadFlat();
    Hold(0, true);
    int gear = 0;
    for (int i = 0; i < 1500 && m->CurrentGear < 5; ++i) {
        const float before = m->Velocity;
        Step(1);
        if (m->CurrentGear != gear) {
            ASSERT_EQ(m->CurrentGear, gear + 1) << "one gear at a time";
            // Shifted in the step that took the speed value past the gear's entry.
            EXPECT_GT(m->Velocity, static_cast<float>(m->GearShiftVelocities[static_cast<size_t>(gear)]));
            EXPECT_LE(before, static_cast<float>(m->GearShiftVelocities[static_cast<size_t>(gear)]) + 0.01f);
            gear = m->CurrentGear;
        }
    }
    ASSERT_EQ(gear, 5);
    // Coasting: down a gear only below half of the lower gear's entry.
    Hold(0, false);
    for (int i = 0; i < 1500 && m->Velocity > 2; ++i) {
        const int g = m->CurrentGear;
        Step(1);
        if (m->CurrentGear < g) {
            ASSERT_EQ(m->CurrentGear, g - 1);
            EXPECT_LT(m->Velocity, m->GearShiftVelocities[static_cast<size_t>(g - 1)] / 2.0f);
        }
    }
    EXPECT_LE(m->CurrentGear, 1);
}

TEST_F(MotorbikeRide, DragFallsGearByGearAndHitSoundsGoByForce) {
    LoadFlat();
    const float drag[] = {0.75f, 0.5f, 0.25f, 0.15f, 0.15f, 0.15f};
    for (int g = 0; g <= 5; ++g) {
        m->CurrentGear = g;
        EXPECT_FLOAT_EQ(m->RigidDrag(), drag[g]) << "gear " << g;
    }
    // -1 the thud, 0 light, 1 medium, 2 hard; the bands leave 500 on the light sound.
    const struct {
        float force;
        int sound;
    } bands[] = {{50, -1}, {100, -1}, {150, 0}, {200, 0}, {300, 1}, {499, 1}, {500, 0}, {501, 2}, {5000, 2}};
    for (const auto& b : bands) EXPECT_EQ(MotorScript::HitSoundIndex(b.force), b.sound) << b.force;
}

TEST_F(MotorbikeRide, TurnsWithTheLeanIntoTheTurnAndStaysUpright) {
    LoadFlat();
    MotorScript::KeyTurning = true;  // the Left and Right buttons steer
    RideUpTo(45);
    Hold(0, true);
    const float start = Heading();
    float mostLean = 0;
    Hold(3, true);  // "Right"
    for (int i = 0; i < 75; ++i) {
        Step(1);
        mostLean = std::min(mostLean, m->Lean);
        ASSERT_TRUE(Upright()) << "frame " << i << " roll " << Roll() << " pitch " << Pitch();
    }
    Hold(3, false);
    // Turned right (the heading grows) and leaned right (negative lean) into the turn.
    EXPECT_GT(Mathf::DeltaAngle(start, Heading()), 20);
    EXPECT_LT(mostLean, -5);
    EXPECT_GT(m->InputH, 0.9f);
    // Straightening up once the bars come back.
    Step(100);
    EXPECT_GT(m->Lean, -3);
    EXPECT_EQ(m->InputH, 0);
    // And the other way.
    const float mid = Heading();
    float leftLean = 0;
    Hold(2, true);
    for (int i = 0; i < 75; ++i) {
        Step(1);
        leftLean = std::max(leftLean, m->Lean);
    }
    EXPECT_LT(Mathf::DeltaAngle(mid, Heading()), -20);
    EXPECT_GT(leftLean, 5);
    EXPECT_TRUE(Upright());
}

TEST_F(MotorbikeRide, BrakingBringsItToRestAndReleasedPedalsSnapToZero) {
    LoadFlat();
    RideUpTo(60);
    // Both buttons released from full throttle: the input is back to 0 within about 0.13 s.
    ASSERT_GT(m->InputV, 0.9f);
    Step(7);
    EXPECT_EQ(m->InputV, 0);
    Hold(1, true);  // "Stop"
    int frames = 0;
    while (Forward() > 0.3f && frames < 250) {
        Step(1);
        ++frames;
    }
    Hold(1, false);
    EXPECT_LT(frames, 250) << "still rolling at " << Forward();
    Step(50);
    EXPECT_LT(Speed(), 0.3f);
    EXPECT_TRUE(Upright());
}

TEST_F(MotorbikeRide, ExplodedTrafficBikeIsStillRemovedOutOfSightAndFreesItsPlace) {
    LoadFlat([](platform::Scene& s) {
        auto& cam = s.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<platform::Camera>();
        cam.transform().SetPosition({0, 2, -60});
        cam.transform().SetRotation(platform::Quaternion::Euler(0, 180, 0));  // looking away
    });
    m->PlayerMotor = false;
    m->OnExitMotor();
    m->CanDestroy = true;
    m->Spawned = false;
    CarSpawnScript::TotalCars = 3;
    m->OnSetTotals(100);
    EXPECT_TRUE(m->DidExplode);
    EXPECT_EQ(CarSpawnScript::TotalCars, 3);
    Step(6 * 50);
    EXPECT_EQ(scene().Find(std::string(content::templates::kMotorbikePrefab) + "(Clone)"), nullptr);
    EXPECT_EQ(CarSpawnScript::TotalCars, 2);
}

}  // namespace
