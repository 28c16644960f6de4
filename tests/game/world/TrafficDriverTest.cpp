/*
 * Runs cars and a motorbike steered by SeekSteer over small hand-made road networks and checks
 * their route, stopping and removal. A World gives node positions, successor indices, player and
 * camera; Build makes the scene from it, and only then can CarOn or RiderOnTheLoop put a vehicle
 * on a node. Frames and Seconds move the game on, during which a vehicle may be destroyed, so the
 * tests watch it through a Ref that turns false. CarSpawnScript::TotalCars is a static count
 * shared by the vehicles, and several tests check it after a removal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/templates/TrafficMotorbike.h"
#include "platform/math/Random.h"
#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "vehicles/MotorScript.h"
#include "world/NPCAnimator.h"
#include "TrafficFixture.h"

using platform::Ref;
using platform::SceneObject;
using platform::Transform;
using platform::Vector3;
using traffic_test::TrafficFixture;
namespace layers = content::layers;

namespace {

// A loop with cut corners, anticlockwise seen from above, as the city's junction links turn:
// straight steps of 10 m and diagonal steps at the corners. The camera looks down on it from
// high above the player in the middle, so no car leaves for being out of sight.
TrafficFixture::World Loop() {
    TrafficFixture::World w;
    w.nodes = {{-10, 0, 0},  {0, 0, 0},   {10, 0, 0},   {20, 0, 0},  {30, 0, 10},  {30, 0, 20},
               {20, 0, 30},  {10, 0, 30}, {0, 0, 30},   {-10, 0, 30}, {-20, 0, 20}, {-20, 0, 10}};
    const int n = static_cast<int>(w.nodes.size());
    // The modulo links node 11 back to node 0, so the loop is closed and every node has exactly
    // one successor. One round is about 137 m.
    for (int i = 0; i < n; ++i) w.next.push_back({(i + 1) % n});
    w.player = {5, 0, 15};
    w.camera = {5, 40, 14.9f};
    w.cameraLook = {0, -1, 0.01f};
    return w;
}

}  // namespace

// The loop with a traffic motorbike and its rider set off at node `at`.
class TrafficBikeFixture : public TrafficFixture {
protected:
    // Registers the layers and the prefab before it instantiates the bike by prefab name, and
    // Build must come before nodes is read. The index is not checked, so it has to be 0 to 11. The
    // bike lives in the scene and may be destroyed while frames run.
    SceneObject* RiderOnTheLoop(int at) {
        content::RegisterGameLayers();
        content::templates::RegisterTrafficMotorbike();
        Build(Loop());
        Waypoint* start = nodes[static_cast<size_t>(at)];
        SceneObject* bike = platform::Instantiate(content::templates::kTrafficMotorbikePrefab,
                                                  start->transform().position(), start->transform().rotation(), nullptr,
                                                  &scene());
        auto* d = bike->GetComponent<SeekSteer>();
        d->CurrentWaypointNew = &start->transform();
        d->SetSpawn = true;
        d->WaypointsParent = waypoints;
        // Enabled last, so the driver has its node, spawn flag and waypoint parent before it runs.
        d->SetEnabled(true);
        return bike;
    }
};

TEST_F(TrafficFixture, DrivesFromNodeToNodeTakingEachSuccessor) {
    Build(Loop());
    SeekSteer& car = CarOn(0);
    Ref<SeekSteer> ref(&car);
    std::vector<Transform*> visited;
    // 3600 frames, a minute at 60 a second; the loop also ends as soon as the car is removed.
    for (int f = 0; f < 60 * 60 && ref; ++f) {
        Frames(1);
        Transform* cur = ref->CurrentWaypointNew.get();
        // Only changes of target are kept, so consecutive entries are the steps the car took
        // between nodes.
        if (visited.empty() || visited.back() != cur) visited.push_back(cur);
        if (getenv("TRAFFIC_DEBUG") && f % 30 == 0) {
            auto p = ref->transform().position(); auto q = cur->position();
            printf("t=%.1f pos %.1f %.2f %.1f yaw %.0f node %.0f %.0f rot %d acc %.2f dir %.1f\n", f/60.0, p.x, p.y, p.z, ref->transform().eulerAngles().y, q.x, q.z, ref->Rotate, ref->Acceleration, ref->CurrentDirection.magnitude());
        }
    }
    ASSERT_TRUE(ref) << "the car left the loop";
    // Each new target is the one successor of the node reached before it.
    ASSERT_GE(visited.size(), 12u) << "the car did not make it round the loop in a minute";
    for (size_t i = 1; i < visited.size(); ++i) {
        const Waypoint* prev = visited[i - 1]->gameObject().GetComponent<Waypoint>();
        ASSERT_EQ(prev->NextCubes.size(), 1u);
        EXPECT_EQ(prev->NextCubes.front().get(), visited[i]) << "step " << i;
    }
    // It stays on the ground and near its lane.
    const Vector3 p = ref->transform().position();
    EXPECT_NEAR(p.y, 0, 0.05f);
    EXPECT_TRUE(p.x > -24 && p.x < 34 && p.z > -4 && p.z < 34) << p.x << ", " << p.z;
    EXPECT_EQ(CarSpawnScript::TotalCars, 1);
}

TEST_F(TrafficFixture, NextNodeIsDrawnFromTheSuccessorsThatExist) {
    World w;
    w.nodes = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {-10, 0, 10}, {0, 0, 20}};
    // Node 1 branches three ways, node 0 has one successor and nodes 2 to 4 have none, which
    // covers the three cases below.
    w.next = {{1}, {2, 3, 4}, {}, {}, {}};
    Build(w);
    SeekSteer& car = CarOn(0);
    Frames(1);
    // Seeded after the first frame, so numbers drawn while the car starts do not shift the
    // sequence. With three equal choices, 60 draws miss a given one with a chance of about 3 in
    // 100 billion.
    platform::Random::InitState(7);
    struct Case {
        int node;
        std::set<int> expected;
    };
    for (const Case& c : {Case{1, {2, 3, 4}}, Case{0, {1}}, Case{2, {}}}) {
        std::set<int> seen;
        for (int i = 0; i < 60; ++i) {
            car.CurrentWaypointNew = &nodes[static_cast<size_t>(c.node)]->transform();
            // Reset to node 0 before each draw, so a draw that changes nothing shows up as 0. That
            // is the expected result for node 2, and a failure for node 1, whose successors are 2,
            // 3 and 4.
            car.NextWaypointNew = &nodes[0]->transform();
            car.GetNextWaypoint();
            for (int k = 0; k < 5; ++k)
                if (car.NextWaypointNew.get() == &nodes[static_cast<size_t>(k)]->transform()) seen.insert(k);
        }
        // No successor: the target stays as it was.
        EXPECT_EQ(seen, c.expected.empty() ? std::set<int>{0} : c.expected) << "node " << c.node;
    }
}

TEST_F(TrafficFixture, StopsBehindAnObstacleInTheProbeAndStartsAgainOnceClear) {
    World w;
    for (int i = 0; i < 12; ++i) w.nodes.push_back({0, 0, 10.0f * i});
    // The last node follows itself, so even there the car has a successor.
    for (int i = 0; i < 12; ++i) w.next.push_back({std::min(i + 1, 11)});
    w.player = {6, 0, 40};
    w.camera = {6, 3, 50};
    w.cameraLook = {0, 0, -1};
    Build(w);
    SeekSteer& car = CarOn(0);
    Ref<SeekSteer> ref(&car);
    Frames(2);
    // A parked car across the lane 14 m ahead.
    SceneObject& block = scene().CreateObject("Parked");
    block.SetLayer(layers::Cars);
    block.transform().SetPosition({0, 0.8f, 14});
    block.AddComponent<platform::BoxCollider>()->SetSize({2, 1.4f, 4});
    Seconds(20);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(ref->CanDrive);
    EXPECT_EQ(ref->TotalCollisions, 1);
    const float stoppedAt = ref->transform().position().z;
    // The block is 4 m deep, so its near face is at 12; with 2.1 m more for the car the stop has
    // to lie below 9.91 and, by the next check, above 6.9.
    EXPECT_LT(stoppedAt, 14 - 2 - 2.1f + 0.01f) << "drove into the obstacle";
    EXPECT_GT(stoppedAt, 14 - 2 - 2.1f - 3.0f) << "stopped before the probe could see it";
    Seconds(3);
    EXPECT_NEAR(ref->transform().position().z, stoppedAt, 0.01f) << "creeps on while blocked";

    scene().Destroy(&block);
    Seconds(0.4f + 1.5f + 0.5f);
    EXPECT_TRUE(ref->CanDrive);
    Seconds(3);
    EXPECT_GT(ref->transform().position().z, stoppedAt + 1) << "never drove on";
}

TEST_F(TrafficFixture, RoadSnapKeepsACarOnRoadsAndRemovesItElsewhere) {
    struct Case {
        const char* ground;
        bool kept;
    };
    for (const Case& c : {Case{"Roads", true}, Case{"Grass", false}}) {
        World w = Loop();
        w.groundName = c.ground;
        Build(w);
        SeekSteer& car = CarOn(0);
        Ref<SeekSteer> ref(&car);
        Frames(2);
        EXPECT_EQ(static_cast<bool>(ref), c.kept) << c.ground;
        EXPECT_EQ(CarSpawnScript::TotalCars, c.kept ? 1 : 0) << c.ground;
        if (c.kept) {
            EXPECT_NEAR(ref->transform().position().y, 0, 1e-3f) << "not lowered onto the road";
        }
        // The count is static and the car kept in the first case has raised it to 1, so it is
        // cleared before the next case expects 0.
        CarSpawnScript::TotalCars = 0;
    }
}

TEST_F(TrafficFixture, StartNodeWithoutSuccessorsRemovesTheCarWithOneWarningAndNoCount) {
    World w = Loop();
    w.next[0].clear();
    Build(w);
    // Two cars on the same node, both placed before a frame runs: one warning for two removals
    // shows that it is given per node, not per car.
    Ref<SeekSteer> a(&CarOn(0)), b(&CarOn(0));
    Frames(2);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(CarSpawnScript::TotalCars, 0) << "a car removed at its start lowered a count it never raised";
    EXPECT_EQ(warnings.size(), 1u) << "warn once for the node";
    EXPECT_TRUE(errors.empty()) << "an error would open the bug report";
}

TEST_F(TrafficFixture, OutOfSightRemovalCountsItsChecks) {
    // Both cars sit 30 m behind the camera on a long line, where the player can be seen
    // from them: the ordinary car survives three checks and goes at the fourth; a far-spawn
    // car goes at its second check out of the camera's cone.
    World w;
    for (int i = 0; i < 30; ++i) w.nodes.push_back({0, 0, -40.0f + 3.0f * i});
    for (int i = 0; i < 30; ++i) w.next.push_back({std::min(i + 1, 29)});
    w.player = {0, 0, 0};
    w.camera = {0, 2, -1};
    w.cameraLook = {0, 0, 1};
    Build(w);
    SeekSteer& plain = CarOn(0);
    SeekSteer& v2 = CarOn(0);
    v2.SpawnCarV2 = true;
    Ref<SeekSteer> rp(&plain), rv(&v2);
    Frames(1);
    plain.Drive = false;  // hold them where they are
    v2.Drive = false;
    EXPECT_EQ(CarSpawnScript::TotalCars, 2);
    // Checks run when the timer is out: at start, then every 1.5 s.
    Seconds(0.1f);
    // The looks fall about 0.1 s after a check: checks come at roughly 0, 1.5, 3 and 4.5 s, the
    // looks at 0.1, 1.6, 3.1 and 4.6 s.
    EXPECT_TRUE(rp);
    EXPECT_TRUE(rv);
    Seconds(1.5f);
    EXPECT_TRUE(rp);
    EXPECT_FALSE(rv) << "the far-spawn car goes at its second check";
    Seconds(1.5f);
    EXPECT_TRUE(rp) << "third check";
    Seconds(1.5f);
    EXPECT_FALSE(rp) << "fourth check";
    EXPECT_EQ(CarSpawnScript::TotalCars, 0);
}

TEST_F(TrafficBikeFixture, ATrafficMotorbikeRidesTheLanesWithItsRiderAndIsRemovedOnceBurntOut) {
    SceneObject* bike = RiderOnTheLoop(0);
    auto* d = bike->GetComponent<SeekSteer>();
    Ref<SeekSteer> ref(d);
    Ref<MotorScript> body(bike->GetComponent<MotorScript>());
    std::vector<Transform*> visited;
    float lowest = 1e9f, highest = -1e9f;
    for (int f = 0; f < 60 * 60 && ref; ++f) {
        Frames(1);
        Transform* cur = ref->CurrentWaypointNew.get();
        if (visited.empty() || visited.back() != cur) visited.push_back(cur);
        const float y = ref->transform().position().y;
        lowest = std::min(lowest, y), highest = std::max(highest, y);
    }
    ASSERT_TRUE(ref) << "the bike left the loop";
    ASSERT_GE(visited.size(), 12u) << "the bike did not make it round the loop in a minute";
    for (size_t i = 1; i < visited.size(); ++i)
        EXPECT_EQ(visited[i - 1]->gameObject().GetComponent<Waypoint>()->NextCubes.front().get(), visited[i])
            << "step " << i;
    // On its tyres on the road all the way, with its rider in the seat.
    EXPECT_NEAR(lowest, 0, 0.05f);
    EXPECT_NEAR(highest, 0, 0.05f);
    ASSERT_TRUE(body->NPC);
    EXPECT_EQ(body->NPC->transform().parent(), &bike->transform());
    EXPECT_FALSE(body->Spawned) << "a bike with a rider counts in the traffic";
    EXPECT_EQ(CarSpawnScript::TotalCars, 1);

    // Burnt out: it rides no further, and once out of sight it goes, freeing its place once.
    body->OnSetTotals(100);
    ASSERT_TRUE(body->DidExplode);
    const Vector3 at = bike->transform().position();
    Seconds(1);
    EXPECT_LT(Vector3::Distance(bike->transform().position(), at), 0.5f) << "a wreck rode on";
    SceneObject* cam = scene().Find("Main Camera");
    cam->SetTag("MainCamera");
    // Until now the camera looked down on the loop, which kept the bike in sight. Turned away, it
    // lets the checks count up; six seconds hold four of them at 1.5 s each.
    cam->transform().LookAt(Vector3(5, 80, 200));
    Seconds(6);
    EXPECT_FALSE(ref) << "the wreck stayed";
    EXPECT_EQ(CarSpawnScript::TotalCars, 0);
}

TEST_F(TrafficBikeFixture, AShotRiderGetsOffAndTheBikeStops) {
    SceneObject* bike = RiderOnTheLoop(1);
    auto* d = bike->GetComponent<SeekSteer>();
    auto* body = bike->GetComponent<MotorScript>();
    Seconds(1);
    // A shot from above into the rider's body on the bike.
    SceneObject& shooter = scene().CreateObject("Shooter");
    // Inactive, so the gun runs no frames of its own and only the call below acts.
    shooter.SetActive(false);
    auto* gun = shooter.AddComponent<GunIK>();
    const Vector3 rider = bike->transform().TransformPoint({0, 1.25f, -0.2f});
    // The ray writes straight into the gun's hit field, which has to be filled before OnMotorHit
    // is called. It starts 3 m above the aimed point and runs 5 m, so it ends 2 m below it.
    ASSERT_TRUE(platform::Physics::Raycast(rider + Vector3(0, 3, 0), Vector3::down(), gun->hit, 5,
                                           layers::Bit(layers::Cars), platform::QueryTriggerInteraction::Ignore));
    // Makes sure the rider's collider was hit first and not the bike's, since the rest of the test
    // is about a shot rider.
    ASSERT_EQ(gun->hit.collider->gameObject().name(), "NPCCollider");
    gun->OnMotorHit(10);
    EXPECT_TRUE(body->DidExit) << "the rider stayed on";
    EXPECT_FALSE(d->enabled()) << "the bike rode on without its rider";
    const Vector3 at = bike->transform().position();
    Seconds(1.5f);
    EXPECT_LT(Vector3::Distance(bike->transform().position(), at), 0.3f);
    ASSERT_TRUE(body->NPC);
    EXPECT_EQ(body->NPC->transform().parent(), nullptr);
    EXPECT_TRUE(body->NPC->GetComponent<NPCAnimator>()->Shot);
    EXPECT_NE(GUIControls::CurrentPlayer.get(), bike) << "a shot rider handed the bike over";
}
