/*
 * Checks the generated city as plain data, without loading a scene. The graph tests share one
 * cached layout and read each node's next list as the edges of a directed graph, which Reached
 * walks forwards or, after Reverse, backwards. RayBox works out which node a linking ray meets,
 * giving a result to hold against the stored lists. The layout tests then cover seeds, terrain
 * heights, the player's start and the named anchors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/city/CityLayout.h"

// The traffic network of the generated city, as data: drivers must be able to circle the
// city from any node without dead ends, and the stored successor lists must be exactly
// what the linking rays would find.
namespace {

using content::city::CityLayout;
using content::city::LinkDir;
using content::city::WaypointNode;
using platform::Vector3;

// Generated on first use and then shared as const, so the tests that call it see the same city and
// pay for it once.
const CityLayout& City() {
    static const CityLayout city = content::city::GenerateCityLayout(11);
    return city;
}

// Turns every edge i to j into j to i. Successors are used as indices, so they must lie within the
// node list.
std::vector<std::vector<int>> Reverse(const std::vector<WaypointNode>& nodes) {
    std::vector<std::vector<int>> rev(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        for (int j : nodes[i].next) rev[static_cast<size_t>(j)].push_back(static_cast<int>(i));
    return rev;
}

// Depth-first walk that counts the nodes reachable from start, including start itself. With edges
// 0 to 1, 1 to 0 and 2 to 0, a walk from 0 counts 2; on the reversed edges it counts 3, because
// node 2 can reach 0 but not the other way round.
size_t Reached(const std::vector<std::vector<int>>& edges, int start) {
    std::vector<char> seen(edges.size(), 0);
    std::vector<int> stack{start};
    seen[static_cast<size_t>(start)] = 1;
    size_t count = 1;
    while (!stack.empty()) {
        int n = stack.back();
        stack.pop_back();
        // A node is marked when it is pushed, not when it is popped, so several edges into it
        // still count it once.
        for (int m : edges[static_cast<size_t>(n)])
            if (!seen[static_cast<size_t>(m)]) seen[static_cast<size_t>(m)] = 1, ++count, stack.push_back(m);
    }
    return count;
}

// Distance along the ray to the first point inside a node's box (half size `h`), or -1.
float RayBox(const Vector3& o, const Vector3& d, const Vector3& c, float h) {
    // t0 to t1 is the stretch of the ray inside all the axis slabs handled so far. Starting at 0
    // drops what lies behind the origin. For a ray from 0 along +z and a box at z = 10 with h =
    // 0.5, x and y set no limit and z gives 9.5 to 10.5, so the result is 9.5.
    float t0 = 0, t1 = 1e30f;
    for (int a = 0; a < 3; ++a) {
        float lo = c[a] - h - o[a], hi = c[a] + h - o[a];
        // The ray runs parallel to this pair of faces, and dividing by d would give no usable
        // distance. Either the origin lies between them and the axis sets no limit, or the ray
        // misses.
        if (std::fabs(d[a]) < 1e-9f) {
            if (lo > 0 || hi < 0) return -1;
            continue;
        }
        float ta = lo / d[a], tb = hi / d[a];
        // With a negative direction the ray meets the higher face first.
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        // The ray leaves one slab before it enters another, so it misses the box.
        if (t0 > t1) return -1;
    }
    return t0;
}

TEST(WaypointGraph, IsLargeAndEveryNodeHasASuccessor) {
    const auto& nodes = City().waypoints;
    ASSERT_GT(nodes.size(), 500u);
    for (size_t i = 0; i < nodes.size(); ++i) EXPECT_FALSE(nodes[i].next.empty()) << "node " << i << " is a dead end";
}

TEST(WaypointGraph, IsStronglyConnected) {
    const auto& nodes = City().waypoints;
    std::vector<std::vector<int>> fwd(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) fwd[i] = nodes[i].next;
    // Every node reachable from node 0 and node 0 reachable from every node.
    EXPECT_EQ(Reached(fwd, 0), nodes.size());
    // Walking the reversed edges from node 0 finds the nodes that can drive to it. Together with
    // the forward walk this gives a route between any two nodes, by way of node 0.
    EXPECT_EQ(Reached(Reverse(nodes), 0), nodes.size());
}

TEST(WaypointGraph, SuccessorsAreWhatTheLinkingRaysFind) {
    const auto& nodes = City().waypoints;
    const float half = 0.5f;  // node colliders are 1 m boxes
    for (size_t i = 0; i < nodes.size(); ++i) {
        const WaypointNode& n = nodes[i];
        std::vector<int> found;
        for (int d = 0; d < content::city::kLinkDirCount; ++d) {
            // turns is a bit mask in which bit d enables direction d; direction 2, for example, is
            // tested with mask 4.
            if (!(n.turns & (1u << d))) continue;
            Vector3 dir = content::city::LinkVector(static_cast<LinkDir>(d)).normalized();
            // These nodes take their directions relative to their own rotation; the others use
            // world axes.
            if (n.upWaypoint) dir = n.rotation * dir;
            int first = -1;
            // Starting from the ray length leaves out nodes at or beyond it. The strict comparison
            // below keeps the lower index when two are equally near.
            float best = content::city::kLinkRayLength;
            for (size_t j = 0; j < nodes.size(); ++j) {
                // The ray starts inside the node's own box, which would return 0 and win over all
                // others.
                if (j == i) continue;
                float t = RayBox(n.position, dir, nodes[j].position, half);
                if (t >= 0 && t < best) best = t, first = static_cast<int>(j);
            }
            ASSERT_GE(first, 0) << "node " << i << " direction " << d << " finds nothing";
            // Two rays may meet the same wide or diagonal neighbour, which is listed once. The
            // order of first discovery matters too, because the vectors are compared element by
            // element.
            if (std::find(found.begin(), found.end(), first) == found.end()) found.push_back(first);
        }
        EXPECT_EQ(found, n.next) << "node " << i << " at " << n.position.x << ", " << n.position.z;
    }
}

TEST(WaypointGraph, NodesAreSpacedForTheDrivers) {
    // Drivers test arrival at 1.5 m and the spawner steps through nodes by distance / 15:
    // consecutive lane nodes sit 8 to 15 m apart, junction links at most 18 m.
    for (const WaypointNode& n : City().waypoints)
        for (int j : n.next) {
            const WaypointNode& m = City().waypoints[static_cast<size_t>(j)];
            float d = Vector3::Distance(n.position, m.position);
            // The lower bound applies along one road only; links between roads may be shorter than
            // 8 m.
            if (m.road == n.road) {
                EXPECT_GE(d, 8.0f);
                EXPECT_LE(d, 15.0f);
            } else {
                EXPECT_LE(d, 18.0f);
            }
        }
}

TEST(WaypointGraph, NodesLieOnTheRoadAndJunctionsAreLevel) {
    const CityLayout& city = City();
    int raised = 0;
    for (const WaypointNode& n : city.waypoints) {
        float surface = city.SurfaceHeight(n.position.x, n.position.z);
        EXPECT_NEAR(n.position.y - surface, content::city::kNodeLift, 0.05f);
        if (n.raised) ++raised;
        // A node with more than one successor is at a junction: level links only.
        if (n.next.size() > 1) {
            EXPECT_FALSE(n.upWaypoint);
        }
    }
    EXPECT_GT(raised, 20) << "the mountain road climbs, so some nodes carry the raised flag";
}

TEST(WaypointGraph, StartNodesAreNearThePlaza) {
    const CityLayout& city = City();
    // The start nodes are used as indices below, and a negative value cast to size_t would point
    // far outside the list, so the test stops here first.
    ASSERT_GE(city.startNodeA, 0);
    ASSERT_GE(city.startNodeB, 0);
    const Vector3 plaza(-48, 4, 14);
    EXPECT_LT(Vector3::Distance(city.waypoints[static_cast<size_t>(city.startNodeA)].position, plaza), 120.0f);
    EXPECT_LT(Vector3::Distance(city.waypoints[static_cast<size_t>(city.startNodeB)].position, plaza), 120.0f);
}

TEST(CityLayout, SameSeedSameCityOtherSeedOtherBuildings) {
    CityLayout a = content::city::GenerateCityLayout(5), b = content::city::GenerateCityLayout(5);
    CityLayout c = content::city::GenerateCityLayout(6);
    // Has to stop the test on a mismatch, because the loop indexes b with the size of a.
    ASSERT_EQ(a.buildings.size(), b.buildings.size());
    for (size_t i = 0; i < a.buildings.size(); ++i) EXPECT_EQ(a.buildings[i].max, b.buildings[i].max);
    EXPECT_EQ(a.waypoints.size(), c.waypoints.size()) << "the road network does not depend on the seed";
    bool differs = a.buildings.size() != c.buildings.size();
    // Different building counts already settle it. Otherwise the loop ends at the first differing
    // corner, and equal counts keep both indices in range.
    for (size_t i = 0; !differs && i < a.buildings.size(); ++i) differs = a.buildings[i].max != c.buildings[i].max;
    EXPECT_TRUE(differs);
    EXPECT_NE(a.terrain.Height(500, 700), c.terrain.Height(500, 700));
}

TEST(CityLayout, LandAboveTheSeaAndTheSeaOpenToTheSouth) {
    const CityLayout& city = City();
    // The city, the plaza and the track stand above 3.5; 2 km out to sea there is nothing.
    for (float x = -640; x <= 480; x += 20)
        for (float z = -60; z <= 300; z += 20) EXPECT_GT(city.terrain.Height(x, z), 3.5f) << x << ", " << z;
    for (float x = -900; x <= 1100; x += 50) {
        float shore = content::city::CityTerrain::Shoreline(x);
        // The sea lies towards smaller z, so subtracting 5 samples a point 5 m out from the
        // shoreline.
        EXPECT_LT(city.terrain.Height(x, shore - 5), content::city::kSeaLevel);
        EXPECT_LT(city.terrain.Height(x, -440), content::city::kSeaLevel - 5);
    }
    for (const auto& b : city.buildings) EXPECT_GT(b.min.z, -100.0f);
    for (const auto& p : city.props) EXPECT_GT(p.position.y, content::city::kSeaLevel);
}

TEST(CityLayout, PlayerStartsOnOpenGroundInFrontOfTheStartCamera) {
    const CityLayout& city = City();
    const auto* start = city.FindAnchor("PlayerStart");
    ASSERT_NE(start, nullptr);
    Vector3 p = start->position;
    const Vector3 cam(-70, 14, 14);
    // Ahead of the camera (+x) and inside its 60-degree view.
    Vector3 to = (p - cam).normalized();
    // The vector has unit length, so x is the cosine of its angle to the +x axis; more than 0.8
    // means less than about 37 degrees off.
    EXPECT_GT(to.x, 0.8f);
    // Nothing within 5 m: no building, no prop, no parked start vehicle.
    for (const auto& b : city.buildings)
        EXPECT_FALSE(p.x > b.min.x - 5 && p.x < b.max.x + 5 && p.z > b.min.z - 5 && p.z < b.max.z + 5);
    // Buildings are tested against their outline widened by 5 m in x and z, while props are
    // measured from their position.
    for (const auto& pr : city.props) EXPECT_GT(Vector3::Distance(pr.position, p), 5.0f);
    for (const auto& a : city.anchors)
        if (a.group == "StartVehicleSpots") {
            EXPECT_GT(Vector3::Distance(a.position, p), 8.0f);
        }
}

TEST(CityLayout, NamedPlacesExist) {
    const CityLayout& city = City();
    for (const char* name : {"House 1", "House 5", "House3StartPosition", "GarageEnter", "GarageEnterPosition",
                             "GarageExit", "GarageExitPosition", "BuyCar2", "GunStoreEnter", "GunStoreExit",
                             "TargetEnter", "Target3", "HelicopterPad", "RacePointred", "StartPos1", "SpawnPoint3",
                             "RacePlayerPos", "Pointred", "Mission6Pointred", "PickUpPoint3", "RifleMission9/EnterPos",
                             "RifleMission9/TargetPointred", "PoliceSpawnRing/SpawnPoint7", "SetSpawnCube",
                             "StartVehicle2", "DistCube"})
        EXPECT_NE(city.FindAnchor(name), nullptr) << name;
    int checkpoints = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& a : city.anchors) checkpoints += a.group == "RaceWaypoints";
    EXPECT_GE(checkpoints, 8);
}

}  // namespace
