// Wheel spinning for vehicles without wheel physics, and skid strips under sliding wheels.
#include <gtest/gtest.h>

#include "VehicleRig.h"
#include "platform/time/Time.h"
#include "vehicles/RotateWheels.h"
#include "vehicles/SkidmarkManager.h"
#include "vehicles/WheelSkidmarks.h"

using platform::Vector3;

namespace {

class RotateWheelsTest : public testing_support::SceneFixture {
protected:
    RotateWheels* Build(bool motor, bool motor2, bool invert) {
        // Each call loads the scene anew, so the wheels W0 to W3 start unturned and no angle
        // carries over from an earlier case.
        Load([=](platform::Scene& s) {
            auto& v = s.CreateObject("Vehicle");
            auto* r = v.AddComponent<RotateWheels>();
            platform::Ref<platform::Transform>* slots[] = {&r->Wheel1, &r->Wheel2, &r->Wheel3, &r->Wheel4};
            for (int i = 0; i < 4; ++i) *slots[i] = &s.CreateObject(std::string("W").append(std::to_string(i)), &v.transform()).transform();
            r->Motor = motor;
            r->Motor2 = motor2;
            r->InvertRotation = invert;
        });
        return scene().Find("Vehicle")->GetComponent<RotateWheels>();
    }
    // Degrees wheel `i` has turned about `axis` (its local x or z), read from its rotation.
    float Turned(int i, const Vector3& axis) {
        const platform::Quaternion q = scene().Find("Vehicle/W" + std::to_string(i))->transform().localRotation();
        float angle = 0;
        Vector3 a;
        q.ToAngleAxis(angle, a);
        // The sign of a turn can sit in the axis, so the dot product restores it: 10 degrees about
        // -x reads as -10 about x. A turn about an axis at right angles reads as 0.
        return angle * Vector3::Dot(a, axis);
    }
};

TEST_F(RotateWheelsTest, TurnsRotationSpeedPerFrameAtNinetyFpsScaledByFrameTime) {
    // At 90 frames a second a wheel turns 5 degrees a frame. The step grows with the frame time,
    // to 10 at 45 and 15 at 30, so all three cases turn at 450 degrees a second.
    struct Case {
        float dt;
        int frames;
        float expected;  // degrees after the frames
    } cases[] = {{1.0f / 90, 3, 15}, {1.0f / 45, 3, 30}, {1.0f / 30, 1, 15}};
    for (const Case& c : cases) {
        Build(false, false, false);
        Frames(1, 0);  // Start
        Frames(c.frames, c.dt);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(Turned(i, Vector3::right()), c.expected, 0.05f) << c.dt << " wheel " << i;
    }
}

TEST_F(RotateWheelsTest, FrozenGameLeavesTheWheelsStill) {
    Build(false, false, false);
    Frames(1, 0);
    platform::Time::SetTimeScale(0);
    Frames(10, 1.0f / 90);
    // The time scale is shared state, so it goes back to 1 here; otherwise later frames would run
    // frozen.
    platform::Time::SetTimeScale(1);
    EXPECT_NEAR(Turned(0, Vector3::right()), 0, 1e-3f);
}

TEST_F(RotateWheelsTest, BikesTurnTwoWheelsAboutXOrZAndInvertReverses) {
    Build(true, false, true);
    Frames(1, 0);
    Frames(2, 1.0f / 90);
    EXPECT_NEAR(Turned(0, Vector3::right()), -10, 0.05f);
    EXPECT_NEAR(Turned(2, Vector3::right()), 0, 1e-3f) << "a bike has two wheels";
    Build(true, true, false);
    Frames(1, 0);
    Frames(2, 1.0f / 90);
    EXPECT_NEAR(Turned(1, Vector3::forward()), 10, 0.05f);
}

class SkidStripTest : public VehicleRig {
protected:
    SkidmarkManager* marks = nullptr;
    std::vector<WheelSkidmarks*> wheels;
    void SetUp() override {
        VehicleRig::SetUp();
        // LoadFlat adds no SkidmarkManager, so this scene builds its own ground and puts one in
        // before the car is made.
        LoadRig(
            [](platform::Scene& s) {
                auto& g = s.CreateObject("Roads");
                g.transform().SetPosition({0, -0.5f, 0});
                g.AddComponent<platform::BoxCollider>()->SetSize({2000, 1, 2000});
                s.CreateObject("Skidmarks").AddComponent<SkidmarkManager>();
            },
            {0, 0.05f, 0}, 0);
        marks = scene().Find("Skidmarks")->GetComponent<SkidmarkManager>();
        wheels = car->GetComponentsInChildren<WheelSkidmarks>(true);
        // The strip components are switched on by hand, and the second that follows lets the car
        // drop onto its wheels before a slide is measured.
        for (auto* w : wheels) w->SetEnabled(true);
        Seconds(1);
    }
    void Slide(float sideways, float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) {
            // Tyre grip would slow the slide from step to step, so the sideways velocity is set
            // again before each one. The vertical part is kept, so gravity and the suspension go
            // on acting undisturbed.
            body->SetVelocity({sideways, body->velocity().y, 0});
            Step(1);
        }
    }
};

TEST_F(SkidStripTest, SlidingWheelsLayOneStripEachThatEndsWhenTheSlideDoes) {
    ASSERT_EQ(wheels.size(), 4u);
    EXPECT_EQ(marks->markCount(), 0) << "rolling straight lays nothing";
    Slide(6, 0.3f);
    EXPECT_GT(marks->markCount(), 4);
    for (auto* w : wheels) {
        EXPECT_GT(w->wheelSlipAmountSideways, w->startSlipValue);
        EXPECT_GE(w->lastSkidmark, 0) << "a strip is being laid";
    }
    const int laid = marks->markCount();
    body->SetVelocity({});
    // A car still spinning would drag its wheels sideways, so the turning is stopped along with
    // the motion.
    body->SetAngularVelocity({});
    Step(25);
    for (auto* w : wheels) EXPECT_EQ(w->lastSkidmark, -1) << "the strip ended";
    EXPECT_EQ(marks->markCount(), laid);
    // Sliding slower than 1 m/s lays nothing, however much the wheels slide.
    Slide(0.9f, 0.3f);
    EXPECT_EQ(marks->markCount(), laid);
}

}  // namespace
