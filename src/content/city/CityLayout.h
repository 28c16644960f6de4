#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/city/CityTerrain.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

// The city of Bayside as plain data: the road graph, the traffic lanes, building lots,
// props, the shore and the named places. Everything is a pure function of the seed, so the
// scene builder, the tests and the benchmarks all see the same city.
//
// Map (metres, +x east, +z north, y up): the sea lies south of a shoreline near z = -150
// along the whole map; the downtown grid spans x 0..320, z -60..180; the start plaza lies
// west of it (x -124..-6); the race track lies far west (x -640..-420); a loop road climbs
// into the mountains north of z = 300; the gun store and the helipad sit east of x = 320.
namespace content::city {

// Heights (metres).
constexpr float kSeaLevel = 2.75f;    // ocean surface
constexpr float kSeaFloorY = -10.0f;  // far sea floor
constexpr float kRoadY = 4.0f;        // city road surface
constexpr float kPavementY = 4.15f;   // pavement top: a 15 cm kerb above the road
constexpr float kGroundY = 3.95f;     // grass and bare ground in the city

// Road cross-section (metres).
constexpr float kRoadHalfWidth = 6.0f;  // two lanes of 6 m
constexpr float kLaneOffset = 3.0f;     // lane centre from the road's centre line; traffic keeps right
constexpr float kSidewalkWidth = 4.0f;
// Lane nodes nearest a junction sit this far from its centre on every arm; with the lane
// offset of 3 this makes each turn a 45-degree link (right turns 6 x 6, left turns 12 x 12).
constexpr float kJunctionReach = 9.0f;
constexpr float kNodeSpacing = 10.0f;  // wanted distance between lane nodes
constexpr float kNodeLift = 0.5f;      // node centre above the road surface
constexpr float kLinkRayLength = 100.0f;

// Link directions, in the order the linking rays try them.
enum class LinkDir : uint8_t { N, E, S, W, NE, ES, SW, WN };
constexpr int kLinkDirCount = 8;
// The table entry (not normalised for the diagonals).
platform::Vector3 LinkVector(LinkDir d);
const char* LinkDirName(LinkDir d);

// Arms of a junction.
enum Arm : uint8_t { ArmN = 1, ArmE = 2, ArmS = 4, ArmW = 8 };

struct Junction {
    float x = 0, z = 0;
    float height = kRoadY;  // road surface at the junction
    uint8_t arms = 0;       // Arm bits
};

enum class RoadKind : uint8_t { Street, Coastal, Mountain };

// A straight road between two junctions, along x or along z; `from` is the west or south end.
// The surface rises smoothly from the `from` junction's height to the `to` junction's between
// `climbStart` and `climbEnd` (metres from `from`), flat elsewhere.
struct Road {
    int from = -1, to = -1;
    bool alongX = true;
    RoadKind kind = RoadKind::Street;
    float climbStart = 0, climbEnd = 0;
};

// One traffic network node.
struct WaypointNode {
    platform::Vector3 position;  // kNodeLift above the road surface
    // Identity on flat road. On a slope it turns the link table onto the slope, so that the
    // enabled compass direction points straight at the successor.
    platform::Quaternion rotation;
    bool upWaypoint = false;  // link directions in the node's own frame
    bool raised = false;      // on a climbing road: no spawns there, drivers hold their pitch
    uint8_t turns = 0;        // bit i = LinkDir i enabled
    std::vector<int> next;    // successors, in link-table order
    LinkDir heading = LinkDir::N;  // direction of travel of its lane
    int road = -1;
};

enum class BuildingStyle : uint8_t { Office, Residential, Shop, Tower, House, Warehouse };

struct Building {
    platform::Vector3 min, max;  // box: min.y is the base, max.y the roof
    platform::Color facade;
    platform::Color roof;
    BuildingStyle style = BuildingStyle::Office;
    // Hollow buildings (the garage, the gun store) are four walls and a roof with a door
    // gap in the middle of one wall: 0 south (-z), 1 east, 2 north, 3 west.
    bool hollow = false;
    int doorSide = 0;
    float doorWidth = 6;
    std::string name = "Building";
};

// A wedge ramp for stunts: rises from 0 at its back to `height` at its lip along its heading.
struct Ramp {
    platform::Vector3 position;  // centre of the footprint, on the ground
    float yaw = 0;               // degrees; the ramp rises along this heading
    float length = 10, width = 5, height = 2;
};

enum class PropKind : uint8_t { Lamp, Tree, Pine, Palm, Bench, Bush, Rock, Fountain };

struct Prop {
    PropKind kind = PropKind::Lamp;
    platform::Vector3 position;  // foot of the prop
    float yaw = 0;               // degrees
    float scale = 1;
};

// Raised pavement slab with kerbs (top at kPavementY) or a paved/grass area.
struct Slab {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    float top = kPavementY;
    enum Kind : uint8_t { Pavement, Plaza, Grass, Asphalt } kind = Pavement;
};

// A named place for the later subsystems: position of the foot (on the ground), heading
// (degrees about y) and a suggested trigger size (zero for a plain point).
struct Anchor {
    std::string name;
    std::string group;
    platform::Vector3 position;
    float yaw = 0;
    platform::Vector3 size;
};

// The closed race track: a stadium of two straights and two half circles.
struct RaceTrack {
    platform::Vector3 center;  // on the asphalt
    float straight = 240;      // length of each straight along x (metres)
    float radius = 60;         // centre-line radius of the bends
    float halfWidth = 9;       // asphalt half width
    // Centre-line point at `t` in [0, 1) of a lap, anticlockwise seen from above starting at
    // the middle of the south straight heading east; and the heading there (degrees about y).
    platform::Vector3 PointAt(float t) const;
    float HeadingAt(float t) const;
    float length() const;
};

struct CityLayout {
    uint32_t seed = 0;
    CityTerrain terrain;
    std::vector<Junction> junctions;
    std::vector<Road> roads;
    std::vector<WaypointNode> waypoints;
    std::vector<Building> buildings;
    std::vector<Prop> props;
    std::vector<Slab> slabs;
    std::vector<Anchor> anchors;
    std::vector<Ramp> ramps;
    RaceTrack track;
    // Two nodes near the start plaza for the two traffic cars placed at start.
    int startNodeA = -1, startNodeB = -1;

    const Anchor* FindAnchor(const std::string& name) const;
    // Road surface height of a road at distance s from its `from` junction.
    float RoadHeight(const Road& r, float s) const;
    float RoadLength(const Road& r) const;
    // Height of the ground a walker stands on at (x, z): pavement, road or terrain.
    float SurfaceHeight(float x, float z) const;
};

// Height of a road climbing smoothly from h0 to h1 between climbStart and climbEnd (metres
// along it), flat before and after.
float RoadProfile(float h0, float h1, float climbStart, float climbEnd, float s);

// What stands on the flat roof of a building (not a house): the stair housing, and the plant
// on buildings over 25 m, as boxes (low, high corner). `salt` is the building's own
// (RoofSalt); the city builds them and places keep clear of them.
struct RoofBox {
    platform::Vector3 lo, hi;
};
std::vector<RoofBox> RoofClutterBoxes(const Building& b, uint32_t salt);
// The salt of building `index` of a layout made from `seed`.
uint32_t RoofSalt(uint32_t seed, size_t index);

// Builds the whole layout; the same seed gives the same city.
CityLayout GenerateCityLayout(uint32_t seed);

}  // namespace content::city
