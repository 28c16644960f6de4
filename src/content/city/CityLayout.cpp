/*
 * Turns a seed into the city's plain data and answers geometric questions about it.
 * GenerateCityLayout passes one CityLayout through the build steps in turn, so a later step can
 * read what an earlier one stored. The queries only read, and need the vectors filled first. Road
 * heights come from RoadProfile, which SurfaceHeight reaches through RoadHeight; track headings
 * are derived from PointAt.
 */
#include "content/city/CityLayout.h"

#include <algorithm>
#include <cmath>

#include "content/city/LayoutSteps.h"

namespace content::city {

using platform::Vector3;

Vector3 LinkVector(LinkDir d) {
    switch (d) {
        case LinkDir::N: return {0, 0, 1};
        case LinkDir::E: return {1, 0, 0};
        case LinkDir::S: return {0, 0, -1};
        case LinkDir::W: return {-1, 0, 0};
        case LinkDir::NE: return {1, 0, 1};
        case LinkDir::ES: return {1, 0, -1};
        case LinkDir::SW: return {-1, 0, -1};
        case LinkDir::WN: return {-1, 0, 1};
    }
    return {};
}

const char* LinkDirName(LinkDir d) {
    // Indexed by the enum value, so the order must match LinkDir.
    static const char* names[] = {"N", "E", "S", "W", "NE", "ES", "SW", "WN"};
    return names[static_cast<int>(d)];
}

Vector3 RaceTrack::PointAt(float t) const {
    // Wraps any lap count, negative ones too: -0.25 becomes 0.75. With the default sizes a lap is
    // about 857 m, so t = 0.5 gives s = 428.5; taking off 120 and 188.5 leaves 120, the middle of
    // the north straight.
    t -= std::floor(t);
    float bend = 3.14159265f * radius;
    float total = 2 * straight + 2 * bend;
    float s = t * total;
    float half = straight * 0.5f;
    // South straight from its middle heading east, east bend, north straight heading west,
    // west bend, back along the south straight.
    if (s < half) return center + Vector3(s, 0, -radius);
    s -= half;
    if (s < bend) {
        float a = s / radius;  // 0 at the south, pi/2 at the east
        return center + Vector3(half + radius * std::sin(a), 0, -radius * std::cos(a));
    }
    s -= bend;
    if (s < straight) return center + Vector3(half - s, 0, radius);
    s -= straight;
    if (s < bend) {
        float a = s / radius;
        return center + Vector3(-half - radius * std::sin(a), 0, radius * std::cos(a));
    }
    s -= bend;
    return center + Vector3(-half + s, 0, -radius);
}

float RaceTrack::HeadingAt(float t) const {
    // The chord to a point a thousandth of a lap ahead stands in for the tangent; PointAt wraps,
    // so this also works at the lap's end. With x first in atan2, 0 is north and 90 east.
    Vector3 a = PointAt(t), b = PointAt(t + 0.001f);
    return std::atan2(b.x - a.x, b.z - a.z) * 57.2957795f;
}

float RaceTrack::length() const { return 2 * straight + 2 * 3.14159265f * radius; }

const Anchor* CityLayout::FindAnchor(const std::string& name) const {
    // The first match wins. The pointer goes into `anchors`, so adding anchors can invalidate it.
    for (const Anchor& a : anchors)
        if (a.name == name || a.group + "/" + a.name == name) return &a;
    return nullptr;
}

float CityLayout::RoadLength(const Road& r) const {
    const Junction& a = junctions[static_cast<size_t>(r.from)];
    const Junction& b = junctions[static_cast<size_t>(r.to)];
    return r.alongX ? b.x - a.x : b.z - a.z;
}

float CityLayout::RoadHeight(const Road& r, float s) const {
    const Junction& a = junctions[static_cast<size_t>(r.from)];
    const Junction& b = junctions[static_cast<size_t>(r.to)];
    return RoadProfile(a.height, b.height, r.climbStart, r.climbEnd, s);
}

float RoadProfile(float h0, float h1, float climbStart, float climbEnd, float s) {
    // Also keeps the division below from seeing zero. For a climb from 4 to 14 between 10 and 50,
    // s = 20 gives t = 0.25, eased to 0.156, so the height is 5.56.
    if (climbEnd <= climbStart) return h0;
    float t = std::clamp((s - climbStart) / (climbEnd - climbStart), 0.0f, 1.0f);
    t = t * t * (3 - 2 * t);
    return h0 + (h1 - h0) * t;
}

float CityLayout::SurfaceHeight(float x, float z) const {
    // The highest slab there (a car park or a helipad lies on its block's paving).
    float top = -1e9f;
    for (const Slab& s : slabs)
        if (x >= s.x0 && x <= s.x1 && z >= s.z0 && z <= s.z1) top = std::max(top, s.top);
    if (top > -1e8f) return top;
    for (const Road& r : roads) {
        const Junction& a = junctions[static_cast<size_t>(r.from)];
        const Junction& b = junctions[static_cast<size_t>(r.to)];
        // Each road is widened by this much at both ends too, to cover its junction squares; the
        // clamp gives those the end heights. Where roads overlap, the first in the list decides.
        float h = kRoadHalfWidth;
        if (r.alongX) {
            if (z >= a.z - h && z <= a.z + h && x >= a.x - h && x <= b.x + h)
                return RoadHeight(r, std::clamp(x - a.x, 0.0f, b.x - a.x));
        } else {
            if (x >= a.x - h && x <= a.x + h && z >= a.z - h && z <= b.z + h)
                return RoadHeight(r, std::clamp(z - a.z, 0.0f, b.z - a.z));
        }
    }
    return terrain.Height(x, z);
}

CityLayout GenerateCityLayout(uint32_t seed) {
    CityLayout city;
    city.seed = seed;
    city.terrain = CityTerrain(seed);
    BuildRoadNetwork(city);
    BuildWaypoints(city);
    BuildRaceTrack(city);
    BuildBlocks(city);
    BuildAnchors(city);
    BuildProps(city);
    return city;
}

}  // namespace content::city
