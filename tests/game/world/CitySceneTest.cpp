/*
 * Builds the city into a fresh scene before each test and checks the finished objects against the
 * layout and the physics world. SetUp keeps the CityInfo that BuildCity returns, and the tests
 * reach nodes, sea, vehicles and anchors through it. Most checks cast rays or spheres without
 * running a frame, so they rely on SetUp having synced the transforms. The last test compares
 * layout positions only.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/GameLayers.h"
#include "content/city/City.h"
#include "content/city/CityLayout.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/SceneObject.h"
#include "support/SceneFixture.h"
#include "world/Waypoint.h"

// The built city scene: the stored links against the real linking rays, the road under
// every node, the sea's objects and surface, the start vehicles and the anchors.
namespace {

using platform::Physics;
using platform::RaycastHit;
using platform::Vector3;

class CitySceneTest : public testing_support::SceneFixture {
protected:
    content::CityInfo city;
    void SetUp() override {
        SceneFixture::SetUp();
        // Physics settings are static, not part of a scene, so they are reset before the city is
        // built and again in TearDown; otherwise a value set by one test would reach the rays of
        // the next.
        Physics::ResetSettings();
        Load([this](platform::Scene& s) { city = content::BuildCity(s, 11); });
        // The tests query physics before any frame has run, so the positions set during the build
        // must be pushed to the colliders here.
        Physics::SyncTransforms();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Physics::ResetSettings();
    }
    // A ray that hit nothing gives an empty name, so a comparison fails with a readable message
    // instead of reading a null collider.
    static std::string HitName(const RaycastHit& h) { return h.collider ? h.collider->gameObject().name() : ""; }
};

// Empties each node's successor list, lets GetBools fill it again and compares the two. Vectors
// compare in order, so the same links in another order fail too.
TEST_F(CitySceneTest, StoredSuccessorsMatchTheLinkingRays) {
    ASSERT_NE(city.waypoints, nullptr);
    auto nodes = city.waypoints->GetComponentsInChildren<Waypoint>();
    ASSERT_EQ(nodes.size(), city.layout->waypoints.size());
    int links = 0;
    for (Waypoint* w : nodes) {
        ASSERT_EQ(w->gameObject().name(), "Waypoint");
        // A copy, because NextCubes itself is cleared below.
        std::vector<platform::Ref<platform::Transform>> stored = w->NextCubes;
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(static_cast<int>(stored.size()), w->EnabledDirections()) << "one successor per enabled direction";
        w->NextCubes.clear();
        w->GetBools();
        EXPECT_EQ(w->NextCubes, stored) << "node at " << w->transform().position().x << ", "
                                        << w->transform().position().z;
        w->NextCubes = stored;
        links += static_cast<int>(stored.size());
    }
    // Each node has at least one link, so a total above the node count proves that some node
    // branches: 100 nodes with one link each would give 100 and fail.
    EXPECT_GT(links, static_cast<int>(nodes.size()));
}

TEST_F(CitySceneTest, EveryNodeHasTheRoadsColliderBelowIt) {
    for (platform::SceneObject* n : city.nodes) {
        RaycastHit hit;
        Vector3 p = n->transform().position();
        ASSERT_TRUE(Physics::Raycast(p, Vector3::down(), hit, 10.0f, Physics::AllLayers,
                                     platform::QueryTriggerInteraction::Ignore))
            << p.x << ", " << p.z;
        EXPECT_EQ(HitName(hit), "Roads") << p.x << ", " << p.z;
        EXPECT_EQ(hit.collider->gameObject().layer(), content::layers::Road);
        EXPECT_NEAR(hit.distance, content::city::kNodeLift, 0.1f);
    }
}

TEST_F(CitySceneTest, TheSeaHasItsFiveObjectsAndItsSurfaceOnLayer31) {
    ASSERT_NE(city.ocean, nullptr);
    EXPECT_EQ(city.ocean->name(), "Ocean");
    // In child order: the loop compares by index, and the checks after it take index 1 as Ocean1
    // and index 0 as SpawnedOcean.
    const char* names[] = {"SpawnedOcean", "Ocean1", "OceanTerrain", "DistCube", "OceanCollider"};
    ASSERT_EQ(city.ocean->transform().childCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(city.ocean->transform().GetChild(i)->gameObject().name(), names[i]);
    EXPECT_GE(city.ocean->transform().GetChild(1)->childCount(), 1) << "the near surface draws a first child with it";
    EXPECT_FLOAT_EQ(city.ocean->transform().GetChild(0)->localScale().x, 100.0f);
    // Out at sea, near and 2 km off, the first thing below is the water surface at 2.75.
    for (Vector3 p : {Vector3(0, 20, -300), Vector3(400, 20, -2100), Vector3(-800, 20, -1000)}) {
        RaycastHit hit;
        // Triggers count in this ray and not in the floor ray below, which is how the second one
        // passes through the surface to reach the sea floor.
        ASSERT_TRUE(Physics::Raycast(p, Vector3::down(), hit, 50.0f, Physics::AllLayers,
                                     platform::QueryTriggerInteraction::Collide));
        EXPECT_EQ(hit.collider->gameObject().layer(), content::layers::OceanSurface);
        EXPECT_NEAR(hit.point.y, content::city::kSeaLevel, 1e-3f);
        // And under it the sea floor, well below.
        RaycastHit floor;
        ASSERT_TRUE(Physics::Raycast(p, Vector3::down(), floor, 100.0f, Physics::AllLayers,
                                     platform::QueryTriggerInteraction::Ignore));
        EXPECT_LT(floor.point.y, content::city::kSeaLevel - 3.0f);
    }
    // On land the ground comes first, above 3.5.
    for (Vector3 p : {Vector3(-48, 30, 14), Vector3(200, 80, 60), Vector3(-540, 30, 230)}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(p, Vector3::down(), hit, 100.0f, Physics::AllLayers,
                                     platform::QueryTriggerInteraction::Collide));
        EXPECT_NE(hit.collider->gameObject().layer(), content::layers::OceanSurface);
        EXPECT_GT(hit.point.y, 3.5f);
    }
}

TEST_F(CitySceneTest, StartVehiclesWaitInactiveBesideTheOpenStart) {
    ASSERT_NE(city.startVehicles, nullptr);
    ASSERT_EQ(city.startVehicles->transform().childCount(), 3);
    for (platform::Transform* c : city.startVehicles->transform().children()) {
        EXPECT_EQ(c->gameObject().name(), "Cars");
        EXPECT_FALSE(c->gameObject().activeSelf());
        for (const char* child : {"EnterArea", "EnterPos", "EnterPos1", "CarDoor/CarDoorHandle", "EnterTarget",
                                  "ExitPos", "CarInterior", "CarCollider", "Wheel Colliders", "Car Wheels",
                                  "CarEngineAudio", "engineSound", "skidSound", "Bomb", "Fire1", "Fire2"})
            EXPECT_NE(c->Find(child), nullptr) << child;
    }
    // The player's start: open ground, nothing solid within 3 m round it.
    platform::SceneObject* start = city.Anchor("Start/PlayerStart");
    ASSERT_NE(start, nullptr);
    Vector3 p = start->transform().position() + Vector3(0, 1.0f, 0);
    // The sphere's centre is 1 m above the start and its radius is 3 m, so it reaches 2 m below
    // the start; road and terrain are masked out because the ground itself would otherwise be
    // reported.
    auto near = Physics::OverlapSphere(p, 3.0f, Physics::AllLayers & ~content::layers::Bit(content::layers::Road) &
                                                    ~content::layers::Bit(content::layers::Terrain),
                                       platform::QueryTriggerInteraction::Ignore);
    for (auto* c : near) ADD_FAILURE() << c->gameObject().name() << " on layer " << c->gameObject().layer();
}

TEST_F(CitySceneTest, AnchorsAreFoundByGroupAndName) {
    EXPECT_NE(city.Anchor("House 3"), nullptr);
    EXPECT_NE(city.Anchor("Garage/GarageEnterPosition"), nullptr);
    EXPECT_NE(city.Anchor("RifleMission4/EnterPos"), nullptr);
    EXPECT_EQ(city.Anchor("Garage/NoSuchThing"), nullptr);
    // Anchors are never what a search by name finds: the real objects are.
    EXPECT_FALSE(city.anchors->activeSelf());
    EXPECT_EQ(platform::SceneObject::Find("StartVehicles"), city.startVehicles);
    EXPECT_EQ(platform::SceneObject::Find("Ocean"), city.ocean);
    EXPECT_EQ(platform::SceneObject::Find("House 3"), nullptr);
    // Spawn zones are live triggers on their own layer.
    ASSERT_NE(city.spawnCubes, nullptr);
    ASSERT_GT(city.spawnCubes->transform().childCount(), 0);
    platform::SceneObject* zone = &city.spawnCubes->transform().GetChild(0)->gameObject();
    EXPECT_EQ(zone->name(), "SetSpawnCube");
    EXPECT_EQ(zone->layer(), content::layers::SpawnCube);
    // The mask holds the spawn layer alone, so a hit can only come from that layer. No trigger
    // argument is passed, so finding a zone relies on the default letting triggers through.
    auto hits = Physics::OverlapSphere({0, 5, -60}, 0.5f, content::layers::Bit(content::layers::SpawnCube));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0]->gameObject().name(), "SetSpawnCube");
    EXPECT_TRUE(hits[0]->isTrigger());
    // The start nodes are network nodes.
    ASSERT_NE(city.startNodeA, nullptr);
    EXPECT_EQ(city.startNodeA->name(), "Waypoint");
}

TEST_F(CitySceneTest, EveryRangeTargetStaysInViewFromTheFiringLine) {
    const content::city::Anchor* marker = city.layout->FindAnchor("TargetEnter");
    ASSERT_NE(marker, nullptr);
    for (const char* name : {"Target1", "Target2", "Target3"}) {
        const content::city::Anchor* t = city.layout->FindAnchor(name);
        ASSERT_NE(t, nullptr) << name;
        // Facing down the lane (+z), a target sliding 4 m either way stays inside the 16:9 view's
        // 45 degrees to each side.
        for (float dx : {-4.0f, 4.0f}) {
            // Angle off +z in degrees, 57.2957795 being 180/pi. A target 10 m ahead and 3 m aside
            // slides out to 7 m, about 35 degrees, and passes; at 8 m ahead it would be about 41
            // and fail. One behind the marker gives over 90, since atan2 keeps the sign of its
            // second argument.
            const float angle = std::atan2(std::fabs(t->position.x + dx - marker->position.x),
                                           t->position.z - marker->position.z) * 57.2957795f;
            // 40 rather than 45 leaves a margin of 5 degrees to the edge of the view.
            EXPECT_LT(angle, 40.0f) << name << " at " << dx;
        }
    }
}

}  // namespace
