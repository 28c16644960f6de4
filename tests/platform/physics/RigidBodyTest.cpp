/*
 * Checks how a rigid body answers forces, torques, limits and sleep requests, with numbers that
 * can be worked out by hand. Most tests use floating spheres without gravity or angular drag, so
 * that a velocity changes only through what the test applies. The usual order is to create the
 * body, step once, apply something, step again and read the velocities, because forces take effect
 * at the step.
 */
#include <gtest/gtest.h>

#include "support/PhysicsFixture.h"

using namespace platform;
using testsupport::PhysicsFixture;

namespace {

class RigidBodyTest : public PhysicsFixture {
  protected:
    // A 2 kg sphere of radius 0.5 m floating free: inertia 0.4 * m * r^2 = 0.2 kg*m^2.
    RigidBody* Floater(const std::string& name, const Vector3& at, float radius = 0.5f, float mass = 2.0f) {
        SceneObject& o = DynamicSphere(name, at, radius, mass);
        auto* rb = o.GetComponent<RigidBody>();
        rb->SetUseGravity(false);
        // Angular drag would take a little off the spin at each step and blur the exact values
        // expected below.
        rb->SetAngularDrag(0);
        return rb;
    }
};

TEST_F(RigidBodyTest, ForceModesScaleByStepAndMass) {
    struct Case {
        ForceMode mode;
        float dv;  // after one 0.02 s step, from 4 N / 1 N*m on 2 kg / 0.2 kg*m^2
        float dw;
    };
    // Force divides by the mass and multiplies by the step: 4 / 2 * 0.02 = 0.04 m/s. Acceleration
    // leaves out the mass, Impulse leaves out the step, and VelocityChange leaves out both. For
    // the torque the inertia of 0.2 takes the place of the mass.
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2 * 0.02f, 1.0f / 0.2f * 0.02f},
        {ForceMode::Acceleration, 4.0f * 0.02f, 1.0f * 0.02f},
        {ForceMode::Impulse, 4.0f / 2, 1.0f / 0.2f},
        {ForceMode::VelocityChange, 4.0f, 1.0f},
    };
    float x = 0;
    for (const Case& c : cases) {
        // Bodies of earlier cases stay in the scene, so each new one is placed 10 m further on and
        // can't touch them.
        RigidBody* rb = Floater("F", {x += 10, 0, 0});
        Step();
        rb->AddForce({4, 0, 0}, c.mode);
        rb->AddTorque({0, 1, 0}, c.mode);
        EXPECT_EQ(rb->velocity().x, 0.0f);  // applied at the step, not before
        Step();
        EXPECT_NEAR(rb->velocity().x, c.dv, 1e-4f) << int(c.mode);
        EXPECT_NEAR(rb->angularVelocity().y, c.dw, 1e-3f) << int(c.mode);
        // A further step with no new force must keep the velocity, which shows that the force was
        // cleared after use.
        Step();
        EXPECT_NEAR(rb->velocity().x, c.dv, 1e-4f) << "applied once";
    }
}

TEST_F(RigidBodyTest, RelativeForcesAndForceAtPosition) {
    RigidBody* rb = Floater("F", {0, 0, 0});
    rb->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    // The rotation was set on the transform, and this step carries it to the body before the
    // relative forces use it.
    Step();
    rb->AddRelativeForce({0, 0, 2}, ForceMode::VelocityChange);
    rb->AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);  // local forward is world +x
    // The turn by 90 degrees about y takes local +x to world -z, hence the negative spin.
    EXPECT_NEAR(rb->angularVelocity().z, -1.0f, 1e-3f);
    RigidBody* b = Floater("G", {10, 0, 0});
    Step();
    // Off-centre push: moves and spins (+x push above the centre spins about -z).
    b->AddForceAtPosition({1, 0, 0}, {10, 0.5f, 0}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(b->velocity().x, 0.5f, 1e-4f);
    // The arm (0, 0.5, 0) crossed with the push (1, 0, 0) gives an angular impulse of -0.5 about
    // z, and dividing by the inertia gives -2.5 rad/s. The linear part is 1 / 2 = 0.5 m/s, as if
    // the push were central.
    EXPECT_NEAR(b->angularVelocity().z, -0.5f / 0.2f, 1e-3f);
    // A point on the rim moves with the spin.
    Vector3 pv = b->GetPointVelocity(b->worldCenterOfMass() + Vector3(0, 1, 0));
    // One metre above the centre, the spin of -2.5 about z adds 2.5 m/s along +x to the body's own
    // 0.5.
    EXPECT_NEAR(pv.x, 0.5f + 2.5f, 1e-3f);
}

TEST_F(RigidBodyTest, ExplosionForceFallsOffLinearly) {
    // Small spheres at 1, 2.5, 4 and 6 m from the centre; radius 5 m, 10 N*s.
    const float at[] = {1.1f, 2.6f, 4.1f, 6.1f};
    RigidBody* bodies[4];
    for (int i = 0; i < 4; ++i) bodies[i] = Floater("B", {at[i], 0, 0}, 0.1f, 1.0f);
    Step();
    for (RigidBody* b : bodies) b->AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);
    Step();
    // With a mass of 1 kg the impulse equals the velocity: 8, 5 and 2 m/s, and nothing beyond the
    // radius.
    const float expected[] = {10 * (1 - 1.0f / 5), 10 * (1 - 2.5f / 5), 10 * (1 - 4.0f / 5), 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(bodies[i]->velocity().x, expected[i], 0.01f) << i;
        EXPECT_NEAR(bodies[i]->velocity().y, 0.0f, 1e-4f);
    }
    // The upwards modifier lifts; radius 0 means no falloff.
    RigidBody* lifted = Floater("L", {0, 0, 20}, 0.1f, 1.0f);
    RigidBody* far = Floater("Far", {0, 0, -50.1f}, 0.1f, 1.0f);
    Step();
    // The explosion is straight behind the sphere along z, so the upward speed can come only from
    // the modifier of 1.
    lifted->AddExplosionForce(10, {0, 0, 18.9f}, 5, 1, ForceMode::Impulse);
    far->AddExplosionForce(10, {0, 0, 0}, 0, 0, ForceMode::Impulse);
    Step();
    EXPECT_GT(lifted->velocity().y, 3.0f);
    EXPECT_GT(lifted->velocity().z, 3.0f);
    // At 50 m the full 10 still arrives, directed away from the centre, which here is -z.
    EXPECT_NEAR(far->velocity().z, -10.0f, 0.01f);
}

TEST_F(RigidBodyTest, ConstraintsFreezeAxes) {
    RigidBody* a = Floater("A", {0, 0, 0});
    a->SetUseGravity(true);
    // Gravity is on again for this body, so the frozen y axis has to hold against it as well as
    // the torque being ignored.
    a->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(a->freezeRotation());
    Step();
    a->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    a->AddTorque({3, 3, 3}, ForceMode::VelocityChange);
    Step(10);
    EXPECT_NEAR(a->transform().position().y, 0.0f, 1e-5f);
    // 1 m/s over ten steps gives 0.2 m: the free x axis still moves.
    EXPECT_GT(a->transform().position().x, 0.15f);
    EXPECT_LT(a->angularVelocity().magnitude(), 1e-5f);
    // Rotation about the body's own z only is frozen: spins about x and y still happen.
    RigidBody* b = Floater("B", {10, 0, 0});
    // The turn separates the body's axes from the world's, so freezing the wrong z would show. The
    // spin is turned back into local space before it is checked.
    b->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    b->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
    Step();
    b->AddTorque({1, 1, 1}, ForceMode::Impulse);
    Step();
    Vector3 local = Quaternion::Inverse(b->rotation()) * b->angularVelocity();
    EXPECT_NEAR(local.z, 0.0f, 1e-4f);
    EXPECT_GT(std::fabs(local.x), 1.0f);
    EXPECT_GT(std::fabs(local.y), 1.0f);
}

TEST_F(RigidBodyTest, DragAndAngularSpeedLimit) {
    RigidBody* a = Floater("A", {0, 0, 0});
    a->SetDrag(1);
    a->SetVelocity({10, 0, 0});
    Step(50);
    // Each step divides the speed by 1 + drag * step = 1.02, so after 50 steps about 3.7 m/s are
    // left.
    EXPECT_NEAR(a->velocity().x, 10.0f / std::pow(1.02f, 50.0f), 0.01f);
    RigidBody* b = Floater("B", {10, 0, 0});
    Step();
    b->AddTorque({0, 100, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(b->angularVelocity().magnitude(), 7.0f, 1e-3f);  // the default limit
    // A limit of 0 stops a spin that is already going, at the next step.
    b->SetMaxAngularVelocity(0);
    Step();
    EXPECT_LT(b->angularVelocity().magnitude(), 1e-4f);
}

TEST_F(RigidBodyTest, CenterOfMassFollowsCollidersUntilSet) {
    SceneObject& root = scene().CreateObject("Root");
    SceneObject& part = scene().CreateObject("Part", &root.transform());
    part.transform().SetLocalPosition({0, 0, 2});
    part.AddComponent<BoxCollider>();
    auto* rb = root.AddComponent<RigidBody>();
    rb->SetUseGravity(false);
    Step();
    // The root has no collider, so the centre follows the child's box at z = 2, in the root's
    // local space.
    EXPECT_TRUE(rb->centerOfMass() == Vector3(0, 0, 2));
    rb->SetCenterOfMass({0, -1, 0});
    Step();
    EXPECT_TRUE(rb->worldCenterOfMass() == Vector3(0, -1, 0));
    // Moving the centre of mass must not shift the object itself.
    EXPECT_TRUE(root.transform().position() == Vector3(0, 0, 0));
    rb->ResetCenterOfMass();
    Step();
    EXPECT_TRUE(rb->centerOfMass() == Vector3(0, 0, 2));
    // A 1 kg unit cube about its own centre: 1/6 on every axis.
    EXPECT_NEAR(rb->inertiaTensor().z, 1.0f / 6, 0.01f);
    // Taken about the root instead, x would gain mass * distance^2 = 4, so this value shows that
    // the tensor refers to the centre of mass.
    EXPECT_NEAR(rb->inertiaTensor().x, 1.0f / 6, 0.01f);
}

TEST_F(RigidBodyTest, SleepAndWake) {
    Ground();
    SceneObject& box = DynamicBox("Box", {0, 0.5f, 0}, {1, 1, 1});
    auto* rb = box.GetComponent<RigidBody>();
    // Three seconds of rest are more than the body needs to fall asleep by itself.
    Step(150);
    ASSERT_TRUE(rb->IsSleeping());
    // The force alone wakes the body; no WakeUp is needed before it.
    rb->AddForce({0, 500, 0});
    Step();
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(box.transform().position().y, 0.5f);
    // The box has just left the ground, and an explicit Sleep must hold through the step even
    // there.
    rb->Sleep();
    Step();
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    Step();
    EXPECT_FALSE(rb->IsSleeping());
}

}  // namespace
