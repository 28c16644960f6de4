// A steady physics step allocates nothing: contacts, trigger and collision calls and the wheels
// of a driven car run every step of the game, and each allocation there is time a frame loses.
// Counted with a replaced operator new on the test's own thread (Bullet's own pools go through
// its allocator, not ours).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "support/PhysicsFixture.h"

#include "support/CountingNew.h"

namespace {
using counting_new::allocations;
using counting_new::counting;
}  // namespace

using namespace platform;
using testsupport::PhysicsFixture;
using testsupport::PhysicsTestCar;

namespace {

// Counts the calls it gets, without allocating, and reads every contact it is handed.
class CallCounter : public Behaviour {
  public:
    int triggers = 0, collisions = 0, contacts = 0;
    void OnTriggerStay(Collider&) override { ++triggers; }
    void OnCollisionStay(const Collision& c) override {
        ++collisions;
        contacts += c.contactCount();
    }
};

class PhysicsAllocationTest : public PhysicsFixture {};

TEST_F(PhysicsAllocationTest, SteadyStepsWithContactsTriggersAndWheelsAllocateNothing) {
    Ground(400);
    // A ball rolling over the ground: a contact and its stay calls every step.
    SceneObject& ball = DynamicSphere("Ball", {0, 0.5f, 0}, 0.5f);
    ball.GetComponent<RigidBody>()->SetVelocity({0, 0, 6});
    auto* ballCalls = ball.AddComponent<CallCounter>();
    // A kinematic sensor inside a trigger volume: trigger stay calls.
    SceneObject& zone = TriggerBox("Zone", {20, 1, 0}, {4, 4, 4});
    auto* zoneCalls = zone.AddComponent<CallCounter>();
    SceneObject& sensor = DynamicBox("Sensor", {20, 1, 0}, {1, 1, 1});
    sensor.GetComponent<RigidBody>()->SetIsKinematic(true);
    // A car driven along: wheel casts and the wheel solver.
    PhysicsTestCar car = PhysicsTestCar::Build(scene(), {-20, 0.6f, -100});
    car.Drive(400);

    Step(100);  // the kept storage grows to the largest step it has seen
    const int ballBefore = ballCalls->collisions, zoneBefore = zoneCalls->triggers;
    allocations = 0;
    counting = true;
    for (int i = 0; i < 100; ++i) world().FixedStep(0.02f);
    counting = false;

    EXPECT_EQ(allocations, 0);
    // The steps did the work counted above (the ball leaves the ground for a step now and then).
    EXPECT_GT(ballCalls->collisions - ballBefore, 80);
    EXPECT_GT(ballCalls->contacts, 0);
    EXPECT_EQ(zoneCalls->triggers - zoneBefore, 100);
    EXPECT_GT(car.forwardSpeed(), 1.0f);

    // And the count is real: an allocation on this thread is seen.
    counting = true;
    auto* volatile probe = new std::string(64, 'x');
    counting = false;
    EXPECT_GE(allocations, 1);
    delete probe;
}

}  // namespace
