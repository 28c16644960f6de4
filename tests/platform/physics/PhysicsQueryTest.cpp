/*
 * Runs the Physics queries against one fixed row of colliders and checks what they find under
 * different layer masks and trigger modes. The fixture builds the row and steps once, so each of
 * its tests starts from a world that already holds the shapes. One table gives six cast functions
 * a common signature, and a second table of cases drives them together with the sphere overlap and
 * check. The remaining tests cover hit geometry, ordering, starts inside a shape, disabled objects
 * and the moment a moved transform becomes visible.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/Layers.h"
#include "support/PhysicsFixture.h"

using namespace platform;
using testsupport::PhysicsFixture;

namespace {

// Along +x from the origin: a trigger (layer 9) at x = 3, a solid box (layer 8) at x = 5
// and a body (object on layer 10) whose only collider is a child on layer 11 at x = 8.
class PhysicsQueryTest : public PhysicsFixture {
  protected:
    // The base SetUp runs before scene() is used. Unit boxes centred at x = 3 and 5 put the near
    // faces at 2.5 and 4.5, and the distances expected further down come from these.
    void SetUp() override {
        PhysicsFixture::SetUp();
        TriggerBox("Volume", {3, 0, 0}, {1, 1, 1}, 9);
        StaticBox("Solid", {5, 0, 0}, {1, 1, 1}, 8);
        SceneObject& body = scene().CreateObject("Body");
        body.SetLayer(10);
        body.transform().SetPosition({8, 0, 0});
        SceneObject& part = scene().CreateObject("BodyPart", &body.transform());
        part.SetLayer(11);
        part.AddComponent<BoxCollider>();
        // Without gravity the body stays at x = 8 during the step, so the row keeps its layout.
        body.AddComponent<RigidBody>()->SetUseGravity(false);
        Step();
    }
};

using Cast = std::function<bool(RaycastHit&, uint32_t, QueryTriggerInteraction)>;

struct Kind {
    const char* name;
    Cast cast;
};

// The lambdas capture o and dir by value because they outlive this call inside the returned
// vector; references to the two locals would dangle.
std::vector<Kind> Kinds() {
    const Vector3 o{0, 0, 0}, dir{1, 0, 0};
    return {
        {"Raycast", [=](RaycastHit& h, uint32_t m,
                        QueryTriggerInteraction q) { return Physics::Raycast(o, dir, h, 100, m, q); }},
        {"RaycastAll",
         [=](RaycastHit& h, uint32_t m, QueryTriggerInteraction q) {
             auto all = Physics::RaycastAll(o, dir, 100, m, q);
             if (all.empty()) return false;
             // Taking the front element as the nearest hit relies on the sorted order that
             // RaycastAllIsNearestFirst checks.
             h = all.front();
             return true;
         }},
        {"Linecast",
         [=](RaycastHit& h, uint32_t m, QueryTriggerInteraction q) {
             return Physics::Linecast(o, {20, 0, 0}, h, m, q);
         }},
        {"SphereCast",
         [=](RaycastHit& h, uint32_t m, QueryTriggerInteraction q) {
             return Physics::SphereCast(o, 0.2f, dir, h, 100, m, q);
         }},
        {"BoxCast",
         [=](RaycastHit& h, uint32_t m, QueryTriggerInteraction q) {
             return Physics::BoxCast(o, {0.2f, 0.2f, 0.2f}, dir, h, Quaternion::identity(), 100, m, q);
         }},
        {"CapsuleCast",
         [=](RaycastHit& h, uint32_t m, QueryTriggerInteraction q) {
             return Physics::CapsuleCast({0, -0.2f, 0}, {0, 0.2f, 0}, 0.2f, dir, h, 100, m, q);
         }},
    };
}

// globalTriggers matters just for rows in kGlobal mode. The overlap sphere spans x = 2 to 8, so it
// reaches the trigger (2.5 to 3.5) as well as the near half of the body part.
struct Case {
    uint32_t mask;
    QueryTriggerInteraction mode;
    bool globalTriggers;
    const char* first;    // collider object of the nearest hit, "" for none
    const char* overlap;  // OverlapSphere at (5, 0, 0), radius 3, in order
};

const QueryTriggerInteraction kGlobal = QueryTriggerInteraction::UseGlobal;
const QueryTriggerInteraction kIgnore = QueryTriggerInteraction::Ignore;
const QueryTriggerInteraction kCollide = QueryTriggerInteraction::Collide;

// Two AllLayers rows set the global flag against their explicit mode, Ignore with true and Collide
// with false, to show that the explicit mode wins. Mask 0 selects no layer and so finds nothing.
const Case kCases[] = {
    {Physics::AllLayers, kGlobal, true, "Volume", "Volume Solid BodyPart"},
    {Physics::AllLayers, kGlobal, false, "Solid", "Solid BodyPart"},
    {Physics::AllLayers, kIgnore, true, "Solid", "Solid BodyPart"},
    {Physics::AllLayers, kCollide, false, "Volume", "Volume Solid BodyPart"},
    {LayerMask::Bit(8) | LayerMask::Bit(9), kIgnore, true, "Solid", "Solid"},
    {LayerMask::Bit(9), kIgnore, true, "", ""},
    {LayerMask::Bit(9), kCollide, false, "Volume", "Volume"},
    // A body child is filtered by its own layer, not by the body object's.
    {LayerMask::Bit(11), kCollide, true, "BodyPart", "BodyPart"},
    {LayerMask::Bit(10), kCollide, true, "", ""},
    {0, kCollide, true, "", ""},
};

TEST_F(PhysicsQueryTest, MaskAndTriggerModeForEveryQueryKind) {
    for (const Case& c : kCases) {
        // The flag is shared by all queries and keeps its value between cases, so each case sets
        // it before the first cast.
        Physics::queriesHitTriggers = c.globalTriggers;
        for (const Kind& k : Kinds()) {
            RaycastHit hit;
            bool got = k.cast(hit, c.mask, c.mode);
            // The collider is read only after a hit. A miss becomes the empty name, which matches
            // the "" that the table uses for none.
            std::string name = got ? hit.collider->gameObject().name() : "";
            EXPECT_EQ(name, c.first) << k.name << " mask " << c.mask << " mode " << int(c.mode);
            if (got && name == "BodyPart") {
                // The hit object is the body's.
                EXPECT_EQ(hit.gameObject()->name(), "Body") << k.name;
                EXPECT_EQ(hit.rigidbody, scene().Find("Body")->GetComponent<RigidBody>());
            }
        }
        // Names are joined in the order returned, so a change in the order of the overlap results
        // fails the test too.
        std::string names;
        for (Collider* col : Physics::OverlapSphere({5, 0, 0}, 3, c.mask, c.mode))
            names += (names.empty() ? "" : " ") + col->gameObject().name();
        EXPECT_EQ(names, c.overlap) << "OverlapSphere mask " << c.mask << " mode " << int(c.mode);
        // A non-zero first character means that the expected list is not empty, so CheckSphere has
        // to agree with OverlapSphere on whether anything is there.
        EXPECT_EQ(Physics::CheckSphere({5, 0, 0}, 3, c.mask, c.mode), *c.overlap != 0) << "CheckSphere";
    }
}

TEST_F(PhysicsQueryTest, HitGeometry) {
    RaycastHit hit;
    // The direction has length 2 on purpose: the distance still comes out as 4.5 world units, not
    // 2.25, so the length of the direction doesn't scale it.
    ASSERT_TRUE(Physics::Raycast({0, 0.2f, 0}, {2, 0, 0}, hit, 100, Physics::AllLayers, kIgnore));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_TRUE(hit.point == Vector3(4.5f, 0.2f, 0));
    EXPECT_TRUE(hit.normal == Vector3(-1, 0, 0));
    EXPECT_EQ(hit.transform(), &scene().Find("Solid")->transform());
    // Sweeps report the distance the shape travels.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, hit, 100, Physics::AllLayers, kIgnore));
    // The sphere's centre stops one radius before the face, 4.5 - 0.5 = 4.0, while the contact
    // point lies on the face itself.
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f);
    EXPECT_NEAR(hit.point.x, 4.5f, 0.02f);
    // Too short, or pointing away.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 4.4f, Physics::AllLayers, kIgnore));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, 100, Physics::AllLayers, kCollide));
    // A zero direction counts as a miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, Physics::AllLayers, kCollide));
}

TEST_F(PhysicsQueryTest, RaycastAllIsNearestFirst) {
    // Collide mode adds the trigger to the two solid shapes, which makes three hits, one for each
    // collider.
    auto hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, Physics::AllLayers, kCollide);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "Volume");
    EXPECT_EQ(hits[1].collider->gameObject().name(), "Solid");
    EXPECT_EQ(hits[2].collider->gameObject().name(), "BodyPart");
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(PhysicsQueryTest, QueriesStartingInsideAShapeSkipIt) {
    RaycastHit hit;
    // The ray starts at the centre of Solid, so the box around the origin is not reported and the
    // next one along +x is.
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {1, 0, 0}, hit, 100, Physics::AllLayers, kIgnore));
    EXPECT_EQ(hit.collider->gameObject().name(), "BodyPart");
    ASSERT_TRUE(Physics::SphereCast({5, 0, 0}, 0.2f, {1, 0, 0}, hit, 100, Physics::AllLayers, kIgnore));
    EXPECT_EQ(hit.collider->gameObject().name(), "BodyPart");
}

TEST_F(PhysicsQueryTest, DisabledCollidersAreNotFound) {
    // There is no step after either change: the next query must already leave out the disabled
    // collider, and later the child of the deactivated body.
    scene().Find("Solid")->GetComponent<BoxCollider>()->SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, Physics::AllLayers, kIgnore));
    EXPECT_EQ(hit.collider->gameObject().name(), "BodyPart");
    scene().Find("Body")->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, Physics::AllLayers, kIgnore));
}

TEST_F(PhysicsQueryTest, QueriesSeeTheLastStepUnlessSynced) {
    SceneObject& solid = *scene().Find("Solid");
    // Moving a transform alone doesn't move the shape that queries see, so the first ray still
    // meets the old face at 4.5. After SyncTransforms the face is at 2 - 0.5 = 1.5.
    solid.transform().SetPosition({2, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask::Bit(8)));
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask::Bit(8)));
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f);
    Physics::autoSyncTransforms = true;
    solid.transform().SetPosition({3, 0, 0});
    // The layer mask matters here: Solid now sits exactly where the trigger is, and both have
    // their near face at 2.5. With autoSyncTransforms on, the query picks up the move without an
    // explicit sync.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask::Bit(8)));
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
}

// A plain TEST, so no fixture sets up a scene; queries must then report nothing instead of
// failing.
TEST(PhysicsNoWorldTest, QueriesWithoutASceneFindNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 10).empty());
}

}  // namespace
