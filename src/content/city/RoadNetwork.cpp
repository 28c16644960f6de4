#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include "content/city/LayoutSteps.h"

// Roads and the traffic lanes laid on them.
namespace content::city {

using platform::Quaternion;
using platform::Vector3;

namespace {

int JunctionAt(CityLayout& city, float x, float z, float height = kRoadY) {
    for (size_t i = 0; i < city.junctions.size(); ++i)
        if (city.junctions[i].x == x && city.junctions[i].z == z) return static_cast<int>(i);
    city.junctions.push_back({x, z, height, 0});
    return static_cast<int>(city.junctions.size() - 1);
}

void Connect(CityLayout& city, int a, int b, RoadKind kind, float climbStart = 0, float climbEnd = 0) {
    Junction& ja = city.junctions[static_cast<size_t>(a)];
    Junction& jb = city.junctions[static_cast<size_t>(b)];
    Road r;
    r.alongX = ja.z == jb.z;
    bool swap = r.alongX ? ja.x > jb.x : ja.z > jb.z;
    r.from = swap ? b : a;
    r.to = swap ? a : b;
    r.kind = kind;
    r.climbStart = climbStart;
    r.climbEnd = climbEnd;
    city.junctions[static_cast<size_t>(r.from)].arms |= r.alongX ? ArmE : ArmN;
    city.junctions[static_cast<size_t>(r.to)].arms |= r.alongX ? ArmW : ArmS;
    city.roads.push_back(r);
}

// A straight road through several junctions: the avenue at x through the listed z, or the
// street at z through the listed x.
void Avenue(CityLayout& city, float x, std::initializer_list<float> zs, RoadKind kind = RoadKind::Street) {
    int prev = -1;
    for (float z : zs) {
        int j = JunctionAt(city, x, z);
        if (prev >= 0) Connect(city, prev, j, kind);
        prev = j;
    }
}
void Street(CityLayout& city, float z, std::initializer_list<float> xs, RoadKind kind = RoadKind::Street) {
    int prev = -1;
    for (float x : xs) {
        int j = JunctionAt(city, x, z);
        if (prev >= 0) Connect(city, prev, j, kind);
        prev = j;
    }
}

// Which link direction a horizontal step points along; throws when none does (a layout bug).
LinkDir DirOf(const Vector3& d) {
    float ax = std::fabs(d.x), az = std::fabs(d.z);
    const float eps = 1e-3f;
    if (ax < eps && d.z > 0) return LinkDir::N;
    if (ax < eps && d.z < 0) return LinkDir::S;
    if (az < eps && d.x > 0) return LinkDir::E;
    if (az < eps && d.x < 0) return LinkDir::W;
    if (std::fabs(ax - az) < eps) {
        if (d.x > 0 && d.z > 0) return LinkDir::NE;
        if (d.x > 0 && d.z < 0) return LinkDir::ES;
        if (d.x < 0 && d.z < 0) return LinkDir::SW;
        return LinkDir::WN;
    }
    throw std::logic_error("waypoint link off the compass directions");
}

void Link(CityLayout& city, int from, int to) {
    WaypointNode& n = city.waypoints[static_cast<size_t>(from)];
    if (std::find(n.next.begin(), n.next.end(), to) != n.next.end()) return;
    n.next.push_back(to);
}

}  // namespace

void BuildRoadNetwork(CityLayout& city) {
    // Downtown grid: avenues every 80 m, streets every 80 m; the coast road along z = -60.
    Avenue(city, -400, {-60, 100});
    Avenue(city, -130, {-60, 100, 180});
    for (float x : {0.0f, 80.0f, 160.0f, 240.0f, 320.0f}) Avenue(city, x, {-60, 20, 100, 180});
    Avenue(city, 480, {-60, 100});
    Street(city, -60, {-400, -130, 0, 80, 160, 240, 320, 480}, RoadKind::Coastal);
    Street(city, 20, {0, 80, 160, 240, 320});
    Street(city, 100, {-400, -130, 0, 80, 160, 240, 320, 480});
    Street(city, 180, {-130, 0, 80, 160, 240, 320});

    // The mountain loop: up from the city's north street at x = -130 and x = 240, across the
    // pass at z = 480. The climb runs from z = 300 to z = 470 (a 17 % grade at its steepest).
    int westFoot = JunctionAt(city, -130, 180), eastFoot = JunctionAt(city, 240, 180);
    int westTop = JunctionAt(city, -130, 480, kPassY), eastTop = JunctionAt(city, 240, 480, kPassY);
    Connect(city, westFoot, westTop, RoadKind::Mountain, 120, 290);
    Connect(city, eastFoot, eastTop, RoadKind::Mountain, 120, 290);
    Connect(city, westTop, eastTop, RoadKind::Mountain);

    for (const Road& r : city.roads) {
        if (r.kind != RoadKind::Mountain) continue;
        const Junction& a = city.junctions[static_cast<size_t>(r.from)];
        const Junction& b = city.junctions[static_cast<size_t>(r.to)];
        float h0 = a.height, h1 = b.height, c0 = r.climbStart, c1 = r.climbEnd;
        city.terrain.AddRoadCut(a.x, a.z, b.x, b.z, [=](float s) { return RoadProfile(h0, h1, c0, c1, s); });
    }
}

void BuildWaypoints(CityLayout& city) {
    // Per junction and arm: the lane node arriving there and the one leaving from there.
    struct Ends {
        int in[4] = {-1, -1, -1, -1};
        int out[4] = {-1, -1, -1, -1};
    };
    std::vector<Ends> ends(city.junctions.size());
    auto armIndex = [](uint8_t arm) { return arm == ArmN ? 0 : arm == ArmE ? 1 : arm == ArmS ? 2 : 3; };

    for (size_t ri = 0; ri < city.roads.size(); ++ri) {
        const Road& r = city.roads[ri];
        const Junction& a = city.junctions[static_cast<size_t>(r.from)];
        float len = city.RoadLength(r);
        float span = len - 2 * kJunctionReach;
        int count = std::max(2, static_cast<int>(std::lround(span / kNodeSpacing)) + 1);
        float step = span / static_cast<float>(count - 1);
        for (int dir = 0; dir < 2; ++dir) {
            bool forward = dir == 0;  // east or north
            LinkDir heading = r.alongX ? (forward ? LinkDir::E : LinkDir::W) : (forward ? LinkDir::N : LinkDir::S);
            // Right-hand traffic: facing east the right is -z; facing north it is +x.
            float offset = forward ? -kLaneOffset : kLaneOffset;
            int first = static_cast<int>(city.waypoints.size());
            for (int k = 0; k < count; ++k) {
                float s = forward ? kJunctionReach + step * k : len - kJunctionReach - step * k;
                WaypointNode n;
                float y = city.RoadHeight(r, s) + kNodeLift;
                n.position = r.alongX ? Vector3(a.x + s, y, a.z + offset) : Vector3(a.x - offset, y, a.z + s);
                n.heading = heading;
                n.road = static_cast<int>(ri);
                city.waypoints.push_back(n);
                if (k > 0) Link(city, first + k - 1, first + k);
            }
            int last = first + count - 1;
            int start = forward ? r.from : r.to, end = forward ? r.to : r.from;
            uint8_t startArm = r.alongX ? (forward ? ArmE : ArmW) : (forward ? ArmN : ArmS);
            uint8_t endArm = r.alongX ? (forward ? ArmW : ArmE) : (forward ? ArmS : ArmN);
            ends[static_cast<size_t>(start)].out[armIndex(startArm)] = first;
            ends[static_cast<size_t>(end)].in[armIndex(endArm)] = last;
        }
    }

    // Through each junction from every arriving lane to every leaving lane but its own road.
    for (const Ends& e : ends)
        for (int in = 0; in < 4; ++in)
            for (int out = 0; out < 4; ++out)
                if (in != out && e.in[in] >= 0 && e.out[out] >= 0) Link(city, e.in[in], e.out[out]);

    // Directions and slopes from the links; successors sorted in link-table order.
    for (WaypointNode& n : city.waypoints) {
        std::vector<std::pair<int, int>> byDir;
        for (int to : n.next) {
            Vector3 d = city.waypoints[static_cast<size_t>(to)].position - n.position;
            LinkDir dir = DirOf(d);
            n.turns |= static_cast<uint8_t>(1u << static_cast<int>(dir));
            byDir.push_back({static_cast<int>(dir), to});
            if (std::fabs(d.y) > 1e-3f) {
                // Only straight lane steps climb; junctions are level.
                Vector3 flat = LinkVector(dir).normalized();
                n.rotation = Quaternion::FromToRotation(flat, d.normalized());
                n.upWaypoint = true;
                n.raised = true;
            }
        }
        std::sort(byDir.begin(), byDir.end());
        n.next.clear();
        for (auto& p : byDir) n.next.push_back(p.second);
    }

    // The two traffic cars placed at start: on the coast road heading east below the plaza,
    // and on the avenue east of the plaza heading north.
    auto nearest = [&](Vector3 p, LinkDir heading) {
        int best = -1;
        float bestD = 1e30f;
        for (size_t i = 0; i < city.waypoints.size(); ++i) {
            const WaypointNode& n = city.waypoints[i];
            if (n.heading != heading || n.raised) continue;
            float d = (n.position - p).sqrMagnitude();
            if (d < bestD) bestD = d, best = static_cast<int>(i);
        }
        return best;
    };
    city.startNodeA = nearest({-60, kRoadY, -63}, LinkDir::E);
    city.startNodeB = nearest({3, kRoadY, 60}, LinkDir::N);
}

}  // namespace content::city
