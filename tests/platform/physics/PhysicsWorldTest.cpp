/*
 * Steps small scenes through the simulation and checks where bodies end up, so most expectations
 * are positions or velocities after a known number of 0.02 s steps. The tests cover falling and
 * resting, layer filtering, changes to colliders and bodies at run time, kinematic pushing, mesh
 * floors and materials. Transform edits are followed by a step before they are checked, while
 * edits to a collider's size or centre are queried at once. Two tests need no stepping at all, as
 * they look at material copies and collider bounds, and the combine rule is tested without a
 * scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "support/PhysicsFixture.h"

using namespace platform;
using testsupport::PhysicsFixture;

namespace {

class PhysicsWorldTest : public PhysicsFixture {};

TEST_F(PhysicsWorldTest, FallingBoxLandsOnStaticBoxAndRests) {
    // A floor of height 1 centred at y = -0.5 has its top at y = 0, so a unit box at rest has its
    // centre at 0.5. Other tests here use the same layout.
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject& box = DynamicBox("Box", {0, 5, 0}, {1, 1, 1}, 2.0f);
    auto* rb = box.GetComponent<RigidBody>();
    // Ten steps make 0.2 s, hence a speed of 9.81 * 0.2 = 1.96 m/s downwards.
    Step(10);
    // Free fall: v = g t within a step of the fixed clock.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 0.05f);
    // The box needs about 0.96 s to fall 4.5 m, so 3 s in total leave it about two seconds to
    // settle.
    Step(140);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_NEAR(box.transform().position().x, 0.0f, 0.01f);
    // Bullet puts a body to sleep after 2 s at rest.
    Step(100);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsWorldTest, GravityIsSettableAndPerBody) {
    Physics::SetGravity({0, -2, 0});
    SceneObject& a = DynamicSphere("A", {0, 10, 0}, 0.5f);
    SceneObject& b = DynamicSphere("B", {5, 10, 0}, 0.5f);
    b.GetComponent<RigidBody>()->SetUseGravity(false);
    // 50 steps are one second, so A reaches 2 m/s while B, with its gravity off, must not move.
    Step(50);
    EXPECT_NEAR(a.GetComponent<RigidBody>()->velocity().y, -2.0f, 0.05f);
    EXPECT_NEAR(b.transform().position().y, 10.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, LayerMatrixLetsBodiesPassThrough) {
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10}, 8);
    SceneObject& ghost = DynamicBox("Ghost", {0, 2, 0}, {1, 1, 1}, 1, 9);
    SceneObject& solid = DynamicBox("Solid", {3, 2, 0}, {1, 1, 1}, 1, 10);
    Physics::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and read as (9, 8): the matrix is symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 10));
    // In one second of free fall the ghost drops about 4.9 m, from 2 to about -2.9, and the -2
    // limit leaves a margin. The other box lands after about 0.55 s.
    Step(50);
    EXPECT_LT(ghost.transform().position().y, -2.0f);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
    // Changing the matrix at run time re-filters pairs that already touch.
    Physics::IgnoreLayerCollision(8, 10);
    // Once the contact is filtered out, 0.4 s of free fall take the box from 0.5 to about -0.28.
    Step(20);
    EXPECT_LT(solid.transform().position().y, 0.0f);
}

TEST_F(PhysicsWorldTest, ChangingAnObjectsLayerRefiltersIt) {
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10}, 8);
    SceneObject& box = DynamicBox("Box", {0, 0.5f, 0}, {1, 1, 1}, 1, 10);
    Physics::IgnoreLayerCollision(8, 9);
    Step(20);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
    box.SetLayer(9);
    // A sleeping body would hang in place when its contact goes, so it is woken to make sure that
    // gravity acts on it.
    box.GetComponent<RigidBody>()->WakeUp();
    Step(20);
    EXPECT_LT(box.transform().position().y, 0.0f);
}

TEST_F(PhysicsWorldTest, MovedStaticColliderFollowsItsTransform) {
    SceneObject& wall = StaticBox("Wall", {0, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    // No step has run yet: a collider that was just created can be found at once.
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
    wall.transform().SetPosition({2, 0, 0});
    // The move itself reaches the physics world with this step; the near face is then at 2 - 0.5 =
    // 1.5.
    Step();
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f);
}

TEST_F(PhysicsWorldTest, ColliderSizeAndCenterChangesTakeEffect) {
    SceneObject& o = StaticBox("Wall", {0, 0, 0}, {1, 1, 1});
    auto* box = o.GetComponent<BoxCollider>();
    RaycastHit hit;
    // Size and centre are in local space. A width of 4 puts the face at -2, and moving the centre
    // by 1 shifts it to -1.
    box->SetSize({4, 1, 1});
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.point.x, -2.0f, 1e-3f);
    box->SetCenter({1, 0, 0});
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.point.x, -1.0f, 1e-3f);
    // On a body too: the compound is rebuilt.
    SceneObject& b = DynamicBox("Body", {0, 10, 0}, {1, 1, 1});
    b.GetComponent<RigidBody>()->SetUseGravity(false);
    b.GetComponent<BoxCollider>()->SetSize({1, 3, 1});
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
    // Half the new height of 3 above the centre at y = 10 gives a top at 11.5. The old height
    // would give 10.5.
    EXPECT_NEAR(hit.point.y, 11.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, b.GetComponent<RigidBody>());
}

TEST_F(PhysicsWorldTest, ScaleAppliesToShapes) {
    SceneObject& o = StaticBox("Wall", {0, 0, 0}, {1, 1, 1});
    // The scale multiplies the collider's own width: 1 * 3 gives a face at -1.5 and bounds 3 wide.
    o.transform().SetLocalScale({3, 1, 1});
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.point.x, -1.5f, 1e-3f);
    EXPECT_NEAR(o.GetComponent<BoxCollider>()->bounds().size().x, 3.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, ChildCollidersFormOneCompoundBody) {
    Ground();
    SceneObject& root = scene().CreateObject("Root");
    root.transform().SetPosition({0, 3, 0});
    for (float x : {-1.0f, 1.0f}) {
        SceneObject& c = scene().CreateObject("Part", &root.transform());
        c.transform().SetLocalPosition({x, 0, 0});
        c.AddComponent<BoxCollider>();
    }
    // The body is added to the root after the children have their colliders, and it must gather
    // them although the root has none itself.
    auto* rb = root.AddComponent<RigidBody>();
    rb->SetMass(10);
    Step();
    // Two parts and the ground still count as one body: child colliders don't make bodies of their
    // own, and the ground isn't counted.
    EXPECT_EQ(world().bodyCount(), 1);
    EXPECT_NEAR(rb->centerOfMass().x, 0.0f, 1e-4f);
    Step(100);
    // Rests flat on both parts, as one piece.
    EXPECT_NEAR(root.transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(Quaternion::Angle(root.transform().rotation(), Quaternion::identity()), 1.0f);
    for (Collider* c : root.GetComponentsInChildren<Collider>()) EXPECT_EQ(c->attachedRigidbody(), rb);
}

TEST_F(PhysicsWorldTest, AddingARigidBodyLaterTakesOverTheColliders) {
    Ground();
    SceneObject& weapon = StaticBox("Weapon", {0, 2, 0}, {0.2f, 0.2f, 1});
    // As a static collider the weapon hangs in the air without falling; only the body added below
    // makes it drop.
    Step(5);
    EXPECT_EQ(weapon.GetComponent<Collider>()->attachedRigidbody(), nullptr);
    auto* rb = weapon.AddComponent<RigidBody>();
    // The fall of 1.9 m takes about 0.62 s of these 1.2 s. The box is 0.2 high, so it rests at y =
    // 0.1.
    Step(60);
    EXPECT_EQ(weapon.GetComponent<Collider>()->attachedRigidbody(), rb);
    EXPECT_NEAR(weapon.transform().position().y, 0.1f, 0.05f);
    // And removing it leaves a static collider where the body came to rest.
    scene().DestroyImmediate(rb);
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, weapon.GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsWorldTest, KinematicBodyFollowsMovePositionAndPushes) {
    Ground();
    SceneObject& pusher = DynamicBox("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
    auto* kin = pusher.GetComponent<RigidBody>();
    kin->SetIsKinematic(true);
    SceneObject& crate = DynamicBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    for (int i = 0; i < 100; ++i) {
        // The target is built from the current position each time, so a single step that failed to
        // apply the move would leave the pusher short. 100 moves of 0.05 take it from -3 to 2.
        kin->MovePosition(pusher.transform().position() + Vector3(0.05f, 0, 0));
        Step();
    }
    EXPECT_NEAR(pusher.transform().position().x, 2.0f, 1e-3f);
    // The pusher's front face ends at 2.5, so the crate's centre must have been pushed beyond
    // that.
    EXPECT_GT(crate.transform().position().x, 2.5f);
}

TEST_F(PhysicsWorldTest, TeleportedDynamicBodyKeepsItsVelocity) {
    SceneObject& s = DynamicSphere("S", {0, 0, 0}, 0.5f);
    auto* rb = s.GetComponent<RigidBody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Step(10);
    s.transform().SetPosition({100, 0, 0});
    Step(10);
    // The jump adds no speed of its own: ten steps at 1 m/s carry the sphere 0.2 m on from 100.
    EXPECT_NEAR(s.transform().position().x, 100.2f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, StaticMeshColliderIsSolid) {
    SceneObject& floor = scene().CreateObject("MeshFloor");
    auto* mesh = floor.AddComponent<MeshCollider>();
    // The edge order of both triangles gives a normal along -y, yet the ball lands and the ray
    // hits from above, so the mesh is solid from its back as well.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
    SceneObject& ball = DynamicSphere("Ball", {0, 2, 0}, 0.5f);
    Step(100);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    RaycastHit hit;
    // The ray goes down at (3, 3), clear of the ball at the centre, so that it meets the mesh.
    ASSERT_TRUE(Physics::Raycast({3, 4, 3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
}

// A road of separate one-metre quads (no shared vertices, as meshes are built), wound either
// way: a frictionless box driven hard along it slides over the seams without being thrown up
// by their edges, and rests on it.
TEST_F(PhysicsWorldTest, BoxSlidesAcrossTheSeamsOfAMeshRoadWithoutLifting) {
    for (bool up : {true, false}) {
        SCOPED_TRACE(up ? "wound facing up" : "wound facing down");
        std::vector<Vector3> verts;
        std::vector<uint32_t> tris;
        // The road of the first pass stays in the scene, so the second is built 20 m to the side;
        // the roads are 10 m wide and don't overlap.
        const float x = up ? 0.0f : 20.0f;
        for (int i = 0; i < 200; ++i) {
            const float z0 = static_cast<float>(i) - 10, z1 = z0 + 1;
            // The index base is taken before the four vertices are added, so that each quad refers
            // to its own.
            const auto b = static_cast<uint32_t>(verts.size());
            verts.insert(verts.end(), {{x - 5, 0, z0}, {x + 5, 0, z0}, {x + 5, 0, z1}, {x - 5, 0, z1}});
            if (up)
                tris.insert(tris.end(), {b, b + 3, b + 2, b, b + 2, b + 1});
            else
                tris.insert(tris.end(), {b, b + 2, b + 3, b, b + 1, b + 2});
        }
        scene().CreateObject("Road").AddComponent<MeshCollider>()->SetMesh(verts, tris);
        SceneObject& car = DynamicBox("Car", {x, 0.6f, 0}, {1.8f, 1.2f, 4.2f}, 1100);
        auto slick = std::make_shared<PhysicMaterial>("Slick");
        slick->dynamicFriction = slick->staticFriction = 0;
        // Minimum with a friction of 0 gives 0 whatever the road's friction is.
        slick->frictionCombine = PhysicMaterialCombine::Minimum;
        car.GetComponent<BoxCollider>()->SetSharedMaterial(slick);
        auto* rb = car.GetComponent<RigidBody>();
        rb->SetDrag(10);
        // With pitch and roll frozen, a bump from a seam can't turn into tilting and has to show
        // up in the height.
        rb->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
        Step(10);
        // Both start outside the expected range, so the first sample replaces them.
        float top = 0, low = 1;
        // The road ends at z = 190; stopping at 170 keeps the car from running off it, which would
        // spoil the lowest height.
        for (int i = 0; i < 400 && car.transform().position().z < 170; ++i) {
            rb->AddRelativeForce({0, 0, 200}, ForceMode::Acceleration);  // about 20 m/s against the drag
            Step();
            top = std::max(top, car.transform().position().y);
            low = std::min(low, car.transform().position().y);
        }
        EXPECT_GT(car.transform().position().z, 100);
        // The half height of 1.2 / 2 = 0.6 is the resting height, and the car may leave it by 3 cm
        // either way.
        EXPECT_LT(top, 0.63f);
        EXPECT_GT(low, 0.57f);
    }
}

TEST_F(PhysicsWorldTest, PhysicMaterialBouncinessCombinesAndSwapsAtRunTime) {
    auto bouncy = std::make_shared<PhysicMaterial>("Bouncy");
    bouncy->bounciness = 1.0f;
    // Maximum makes the ball's bounciness of 1 win over any lower value of the floor.
    bouncy->bounceCombine = PhysicMaterialCombine::Maximum;
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject& ball = DynamicSphere("Ball", {0, 3, 0}, 0.5f);
    auto* col = ball.GetComponent<SphereCollider>();
    col->SetSharedMaterial(bouncy);
    EXPECT_TRUE(col->sharedMaterial() == bouncy);
    float top = 0;
    Step(40);  // first impact after about 0.64 s
    // Sampling begins at 0.8 s, after the impact, and lasts 1.2 s, long enough to include the top
    // of the first rebound.
    for (int i = 0; i < 60; ++i) {
        Step();
        top = std::max(top, ball.transform().position().y);
    }
    EXPECT_GT(top, 2.0f);
    // A dead material now: the ball stays down.
    auto dead = std::make_shared<PhysicMaterial>("Dead");
    dead->bounceCombine = PhysicMaterialCombine::Minimum;
    col->SetSharedMaterial(dead);
    Step(150);
    // The peak is cleared after 3 s of settling, otherwise the earlier bounce would still count.
    // At rest the centre is at 0.5.
    top = 0;
    for (int i = 0; i < 50; ++i) {
        Step();
        top = std::max(top, ball.transform().position().y);
    }
    EXPECT_LT(top, 0.6f);
}

// When the two modes differ, one of them decides for the pair, on whichever side it stands. The
// rows show Average giving way to Minimum and Multiply, and Maximum winning over Minimum and
// Multiply. With 0.2 and 0.8 the results are 0.5 for the average, 0.2, 0.16 for the product, and
// 0.8.
TEST(PhysicMaterialTest, CombineModesAndPriority) {
    struct Case {
        PhysicMaterialCombine a, b;
        float expected;
    };
    const Case cases[] = {
        {PhysicMaterialCombine::Average, PhysicMaterialCombine::Average, 0.5f},
        {PhysicMaterialCombine::Minimum, PhysicMaterialCombine::Average, 0.2f},
        {PhysicMaterialCombine::Average, PhysicMaterialCombine::Multiply, 0.16f},
        {PhysicMaterialCombine::Maximum, PhysicMaterialCombine::Minimum, 0.8f},
        {PhysicMaterialCombine::Multiply, PhysicMaterialCombine::Maximum, 0.8f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PhysicMaterial::Combine(0.2f, c.a, 0.8f, c.b), c.expected, 1e-6f)
            << int(c.a) << " with " << int(c.b);
}

TEST_F(PhysicsWorldTest, MaterialCopyIsPerCollider) {
    auto shared = std::make_shared<PhysicMaterial>("Shared");
    SceneObject& a = StaticBox("A", {0, 0, 0}, {1, 1, 1});
    auto* col = a.GetComponent<Collider>();
    col->SetSharedMaterial(shared);
    // The first call to material() gives the collider a copy of its own; later calls return that
    // same copy, and sharedMaterial() reports it too. Other users of the original are not affected
    // by changes to it.
    auto own = col->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(col->material(), own);
    EXPECT_EQ(col->sharedMaterial(), own);
}

TEST_F(PhysicsWorldTest, BoundsAndClosestPoint) {
    SceneObject& o = scene().CreateObject("Cap");
    o.transform().SetPosition({1, 2, 3});
    auto* cap = o.AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(3);
    // Direction 0 lays the capsule along x. The height of 3 includes the caps, so it reaches from
    // x = -0.5 to 2.5, and the radius gives 1 across.
    cap->SetDirection(0);
    Bounds b = cap->bounds();
    EXPECT_NEAR(b.size().x, 3.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 1.0f, 1e-4f);
    Vector3 p = cap->ClosestPoint({10, 2, 3});
    EXPECT_NEAR(p.x, 2.5f, 1e-4f);
    p = cap->ClosestPoint({1, 10, 3});
    EXPECT_NEAR(p.y, 2.5f, 1e-4f);
    // A point inside the collider is returned unchanged instead of being moved to the surface.
    EXPECT_TRUE(cap->ClosestPoint({1.2f, 2, 3}) == Vector3(1.2f, 2, 3));
}

}  // namespace
