#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"
#include "support/PhysicsFixture.h"

using namespace platform;
using testsupport::PhysicsFixture;
using testsupport::PhysicsTestCar;

namespace {

class WheelColliderTest : public PhysicsFixture {
  protected:
    static float Heading(const SceneObject& o) {
        Vector3 f = o.transform().forward();
        return std::atan2(f.x, f.z);
    }
    // Angle (rad) between where the body points and where it goes.
    static float BodySlip(const PhysicsTestCar& car) {
        Vector3 v = car.body->velocity();
        v.y = 0;
        return Vector3::Angle(v, car.root->transform().forward()) * Mathf::Deg2Rad;
    }
};

// 20 s on flat ground: speed up to 20 m/s, brake, then stand with the brakes off.
TEST_F(WheelColliderTest, CarAcceleratesBrakesAndStaysAtRest) {
    Ground(2000);
    PhysicsTestCar car = PhysicsTestCar::Build(scene(), {0, 0.6f, -900});
    float reached = -1, stoppedAt = -1;
    Vector3 brakePos, restPos;
    for (int i = 0; i < 1000; ++i) {
        float t = i * 0.02f;
        float v = car.forwardSpeed();
        if (reached < 0 && v >= 20) {
            reached = t;
            brakePos = car.root->transform().position();
        }
        if (reached < 0) {
            car.Drive(600);
        } else if (stoppedAt < 0) {
            car.Drive(0, 1000);
            if (car.body->velocity().magnitude() < 0.01f) {
                stoppedAt = t;
                car.Drive(0, 0);
            }
        }
        if (i == 750) restPos = car.root->transform().position();
        Step();
    }
    ASSERT_GT(reached, 0);
    // 1200 N*m at the rear axle through 0.35 m wheels: about 2.3 m/s^2.
    EXPECT_GT(reached, 8.0f);
    EXPECT_LT(reached, 11.0f);
    ASSERT_GT(stoppedAt, 0);
    ASSERT_LT(stoppedAt, 15.0f);
    Vector3 end = car.root->transform().position();
    // 4000 N*m of brakes: about 7.6 m/s^2, no wheel locks: 20^2 / (2 * 7.6) = 26 m.
    float stopping = (end - brakePos).magnitude();
    EXPECT_GT(stopping, 22.0f);
    EXPECT_LT(stopping, 32.0f);
    // The last 5 s with no brakes: not a millimetre of creep.
    EXPECT_LT((end - restPos).magnitude(), 0.001f);
    EXPECT_LT(std::fabs(end.x), 0.01f);
    EXPECT_GT(car.root->transform().up().y, 0.999f);
    for (auto* w : car.wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_NEAR(w->rpm(), 0.0f, 0.5f);
    }
}

TEST_F(WheelColliderTest, CarSteersRoundACircle) {
    Ground(1000);
    PhysicsTestCar car = PhysicsTestCar::Build(scene(), {0, 0.6f, 0});
    float steer = 10;
    float yawRate = 0, speed = 0;
    for (int i = 0; i < 500; ++i) {
        float v = car.forwardSpeed();
        car.Drive(v < 10 ? 400.0f : 0.0f, 0, i > 100 ? steer : 0.0f);
        float h0 = Heading(*car.root);
        Step();
        if (i > 400) {
            yawRate += Mathf::DeltaAngle(h0 * Mathf::Rad2Deg, Heading(*car.root) * Mathf::Rad2Deg) *
                       Mathf::Deg2Rad / 0.02f;
            speed += car.forwardSpeed();
        }
    }
    yawRate /= 99;
    speed /= 99;
    // Rolling without slip turns at v * tan(steer) / wheelbase; a grippy car stays close.
    float kinematic = speed * std::tan(steer * Mathf::Deg2Rad) / 2.7f;
    EXPECT_GT(speed, 9.0f);
    EXPECT_NEAR(yawRate, kinematic, 0.2f * kinematic);
    EXPECT_GT(yawRate, 0);  // positive steer turns right (clockwise from above)
    EXPECT_GT(car.root->transform().up().y, 0.98f);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
    EXPECT_LT(std::fabs(hit.sidewaysSlip), 0.1f);
    EXPECT_GT(hit.force, 2000.0f);
    // Rolling wheels spin at their ground speed; the left rear runs 0.8 m outside the centre.
    EXPECT_NEAR(car.wheels[2]->rpm(), (speed + 0.8f * yawRate) / (2 * Mathf::PI * 0.35f) * 60, 3.0f);
}

// Same throttle and steering; only the rear tyres' sideways stiffness differs.
TEST_F(WheelColliderTest, LowRearSidewaysStiffnessDrifts) {
    float slip[2], rearSlip[2];
    for (int run = 0; run < 2; ++run) {
        SetUp();
        Ground(1000);
        PhysicsTestCar car = PhysicsTestCar::Build(scene(), {0, 0.6f, 0});
        slip[run] = rearSlip[run] = 0;
        for (int i = 0; i < 400; ++i) {
            float v = car.forwardSpeed();
            if (i == 150 && run == 1)
                for (int k = 2; k < 4; ++k) {
                    WheelFrictionCurve c = car.wheels[k]->sidewaysFriction();
                    c.stiffness = 0.3f;
                    car.wheels[k]->SetSidewaysFriction(c);
                }
            car.Drive(i < 150 ? (v < 15 ? 600.0f : 0.0f) : 600.0f, 0, i < 150 ? 0.0f : 20.0f);
            Step();
            if (i > 150 && i < 250) {
                slip[run] = std::max(slip[run], BodySlip(car));
                WheelHit h;
                if (car.wheels[2]->GetGroundHit(h))
                    rearSlip[run] = std::max(rearSlip[run], std::fabs(h.sidewaysSlip));
            }
        }
        TearDown();
    }
    SetUp();
    EXPECT_LT(slip[0], 0.15f);
    EXPECT_GT(slip[1], 0.35f);
    EXPECT_GT(rearSlip[1], 3 * rearSlip[0]);
}

TEST_F(WheelColliderTest, WheelRayHonoursTheLayerMatrixAndSkipsItsOwnBody) {
    Ground(200);
    PhysicsTestCar car = PhysicsTestCar::Build(scene(), {0, 0.6f, 0});
    // A body collider around every wheel mount: the rays must see through it.
    SceneObject& skirt = scene().CreateObject("Skirt", &car.root->transform());
    skirt.AddComponent<BoxCollider>()->SetSize({2.0f, 0.4f, 3.2f});
    skirt.transform().SetLocalPosition({0, 0.1f, 0});
    Step(50);
    for (auto* w : car.wheels) ASSERT_TRUE(w->isGrounded());
    float rideHeight = car.root->transform().position().y;
    EXPECT_NEAR(rideHeight, 0.4f, 0.05f);  // the springs' rest point
    for (auto* w : car.wheels) w->gameObject().SetLayer(12);
    Physics::IgnoreLayerCollision(12, 0);
    Step(50);
    for (auto* w : car.wheels) EXPECT_FALSE(w->isGrounded());
    // Down on the skirt now.
    EXPECT_NEAR(car.root->transform().position().y, 0.1f, 0.05f);
}

TEST_F(WheelColliderTest, WorldPoseFollowsSuspensionAndSteer) {
    Ground(200);
    PhysicsTestCar car = PhysicsTestCar::Build(scene(), {0, 0.6f, 0});
    car.Drive(0, 0, 30);
    Step(50);
    Vector3 pos;
    Quaternion rot;
    car.wheels[0]->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, 0.35f, 0.02f);  // the hub sits a radius above the ground
    Vector3 f = rot * Vector3::forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * Mathf::Rad2Deg, 30.0f, 0.5f);
    car.root->transform().SetPosition({0, 5, 0});
    Step();
    car.wheels[0]->GetWorldPose(pos, rot);
    EXPECT_FALSE(car.wheels[0]->isGrounded());
    // Hanging at full travel below the mount.
    EXPECT_NEAR(pos.y, car.wheels[0]->transform().position().y - 0.3f, 1e-3f);
}

// A two-wheeler held upright by freezing its roll can be ridden and steered.
TEST_F(WheelColliderTest, UprightTwoWheelerIsRideable) {
    Ground(1000);
    SceneObject& bike = scene().CreateObject("Bike");
    bike.transform().SetPosition({0, 0.55f, 0});
    SceneObject& frame = scene().CreateObject("Frame", &bike.transform());
    frame.transform().SetLocalPosition({0, 0.4f, 0});
    frame.AddComponent<BoxCollider>()->SetSize({0.4f, 0.5f, 1.6f});
    auto* rb = bike.AddComponent<RigidBody>();
    rb->SetMass(200);
    rb->SetCenterOfMass({0, 0.2f, 0});
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
    WheelCollider* wheels[2];
    for (int i = 0; i < 2; ++i) {
        SceneObject& w = scene().CreateObject(i == 0 ? "WheelF" : "WheelR", &bike.transform());
        w.transform().SetLocalPosition({0, 0.1f, i == 0 ? 0.7f : -0.7f});
        wheels[i] = w.AddComponent<WheelCollider>();
        wheels[i]->SetRadius(0.33f);
        wheels[i]->SetSuspensionDistance(0.2f);
        wheels[i]->SetSuspensionSpring({12000, 1500, 0.5f});
        wheels[i]->SetForceAppPointDistance(0.3f);
    }
    float heading0 = 0;
    for (int i = 0; i < 400; ++i) {
        float v = Vector3::Dot(rb->velocity(), bike.transform().forward());
        wheels[1]->SetMotorTorque(v < 12 ? 150.0f : 0.0f);
        wheels[0]->SetSteerAngle(i > 250 ? -8.0f : 0.0f);
        if (i == 250) heading0 = Heading(bike);
        Step();
    }
    EXPECT_GT(Vector3::Dot(rb->velocity(), bike.transform().forward()), 10.0f);
    EXPECT_LT(Heading(bike) - heading0, -0.5f);  // turned left
    EXPECT_GT(bike.transform().up().y, 0.97f);
    EXPECT_TRUE(wheels[0]->isGrounded() && wheels[1]->isGrounded());
}

}  // namespace
