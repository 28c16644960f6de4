#include <algorithm>
#include <cmath>

#include "content/city/LayoutSteps.h"
#include "platform/math/Random.h"

// Pavements, plazas and the buildings on the blocks between the roads.
namespace content::city {

using platform::Color;
using platform::Random;
using platform::Vector3;

namespace {

constexpr float kFloor = 3.2f;  // storey height (metres); the facade textures repeat per storey
constexpr float kEdge = kRoadHalfWidth + kSidewalkWidth;  // road centre line to the block's inner area

enum class District { Downtown, Seafront, Residential, West, East, Park };

void AddSlab(CityLayout& city, float x0, float z0, float x1, float z1, Slab::Kind kind, float top = kPavementY) {
    Slab s;
    s.x0 = std::min(x0, x1), s.x1 = std::max(x0, x1);
    s.z0 = std::min(z0, z1), s.z1 = std::max(z0, z1);
    s.kind = kind;
    s.top = top;
    city.slabs.push_back(s);
}

// A building the player walks into (four walls and a roof) on a footprint {x0, z0, x1, z1},
// its door in the middle of the south wall; `height` in metres above the pavement.
void AddHollow(CityLayout& city, const float (&footprint)[4], float height, BuildingStyle style, Color facade,
               Color roof, float doorWidth, const char* name) {
    Building g;
    g.min = Vector3(footprint[0], kPavementY - 0.2f, footprint[1]);
    g.max = Vector3(footprint[2], kPavementY + height, footprint[3]);
    g.style = style;
    g.facade = facade;
    g.roof = roof;
    g.hollow = true;
    g.doorSide = 0;
    g.doorWidth = doorWidth;
    g.name = name;
    city.buildings.push_back(g);
}

Color Pick(Random& rng, std::initializer_list<Color> palette) {
    int i = rng.RangeI(0, static_cast<int>(palette.size()));
    Color c = *(palette.begin() + i);
    float v = rng.RangeF(0.92f, 1.05f);
    return {std::min(1.0f, c.r * v), std::min(1.0f, c.g * v), std::min(1.0f, c.b * v), 1};
}

Color FacadeColor(Random& rng, BuildingStyle style) {
    switch (style) {
        case BuildingStyle::Tower:
            return Pick(rng, {{0.55f, 0.68f, 0.80f}, {0.62f, 0.75f, 0.74f}, {0.70f, 0.72f, 0.76f}, {0.48f, 0.58f, 0.70f}});
        case BuildingStyle::Office:
            return Pick(rng, {{0.86f, 0.82f, 0.74f}, {0.78f, 0.78f, 0.78f}, {0.82f, 0.72f, 0.62f}, {0.70f, 0.74f, 0.80f},
                              {0.90f, 0.88f, 0.84f}, {0.66f, 0.58f, 0.52f}});
        case BuildingStyle::Shop:
        case BuildingStyle::Residential:
            return Pick(rng, {{0.96f, 0.86f, 0.70f}, {0.94f, 0.74f, 0.66f}, {0.74f, 0.86f, 0.90f}, {0.98f, 0.95f, 0.86f},
                              {0.86f, 0.92f, 0.78f}, {0.95f, 0.80f, 0.55f}, {0.82f, 0.66f, 0.58f}});
        case BuildingStyle::House:
            return Pick(rng, {{0.98f, 0.96f, 0.90f}, {0.92f, 0.84f, 0.70f}, {0.80f, 0.88f, 0.94f}, {0.96f, 0.88f, 0.80f}});
        case BuildingStyle::Warehouse:
            return Pick(rng, {{0.62f, 0.64f, 0.66f}, {0.70f, 0.62f, 0.52f}, {0.56f, 0.62f, 0.58f}});
    }
    return Color::white();
}

Color RoofColor(Random& rng, BuildingStyle style) {
    if (style == BuildingStyle::House) return Pick(rng, {{0.62f, 0.30f, 0.22f}, {0.40f, 0.36f, 0.34f}, {0.55f, 0.36f, 0.28f}});
    return Pick(rng, {{0.42f, 0.42f, 0.43f}, {0.50f, 0.49f, 0.47f}, {0.36f, 0.37f, 0.40f}});
}

void AddBuilding(CityLayout& city, Random& rng, float x0, float z0, float x1, float z1, float height,
                 BuildingStyle style, float base = kPavementY) {
    Building b;
    b.min = Vector3(x0, base - 0.2f, z0);  // sunk a little so no gap shows at the kerb
    b.max = Vector3(x1, base + height, z1);
    b.style = style;
    b.facade = FacadeColor(rng, style);
    b.roof = RoofColor(rng, style);
    city.buildings.push_back(b);
}

// Splits [a, b] into n parts with some variety in their widths.
std::vector<float> Splits(Random& rng, float a, float b, int n) {
    std::vector<float> w(static_cast<size_t>(n));
    float sum = 0;
    for (float& v : w) sum += (v = rng.RangeF(0.7f, 1.3f));
    std::vector<float> cuts{a};
    float acc = a;
    for (float v : w) cuts.push_back(acc += (b - a) * v / sum);
    cuts.back() = b;
    return cuts;
}

// Storeys of a downtown lot: tall around the centre of the grid, low at its edges.
int DowntownFloors(Random& rng, float cx, float cz) {
    float d = std::sqrt((cx - 200) * (cx - 200) + (cz - 100) * (cz - 100));
    float f = std::clamp(1.0f - d / 230.0f, 0.0f, 1.0f);
    return static_cast<int>(std::lround(4 + std::pow(f, 1.4f) * 24 * rng.RangeF(0.55f, 1.3f)));
}

void FillLots(CityLayout& city, Random& rng, float x0, float z0, float x1, float z1, District d) {
    int nx = 2, nz = 2;
    if (d == District::Seafront) nx = 3, nz = rng.RangeI(1, 3);
    if (d == District::Downtown) nx = rng.RangeI(1, 4), nz = rng.RangeI(2, 4);
    if (d == District::Residential) nx = 3, nz = 2;
    if (d == District::West) nx = std::max(2, static_cast<int>((x1 - x0) / 28.0f)), nz = z1 - z0 > 45 ? 2 : 1;
    std::vector<float> xs = Splits(rng, x0, x1, nx), zs = Splits(rng, z0, z1, nz);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            float lx0 = xs[static_cast<size_t>(i)], lx1 = xs[static_cast<size_t>(i) + 1];
            float lz0 = zs[static_cast<size_t>(j)], lz1 = zs[static_cast<size_t>(j) + 1];
            // Fronts stay on the pavement line; alleys of 1.5 to 4 m open between lots.
            auto inset = [&](float edge, float outer) { return edge == outer ? rng.RangeF(0.0f, 0.8f) : rng.RangeF(0.8f, 2.0f); };
            float bx0 = lx0 + inset(lx0, x0), bx1 = lx1 - inset(lx1, x1);
            float bz0 = lz0 + inset(lz0, z0), bz1 = lz1 - inset(lz1, z1);
            if (bx1 - bx0 < 8 || bz1 - bz0 < 8) continue;
            // Now and then a lot stays open as a small square.
            if (d == District::Downtown && rng.RangeI(0, 9) == 0) continue;
            float cx = (bx0 + bx1) * 0.5f, cz = (bz0 + bz1) * 0.5f;
            BuildingStyle style = BuildingStyle::Office;
            int floors = 3;
            switch (d) {
                case District::Downtown:
                    floors = DowntownFloors(rng, cx, cz);
                    style = floors >= 14 ? BuildingStyle::Tower : (rng.RangeI(0, 3) == 0 ? BuildingStyle::Residential : BuildingStyle::Office);
                    break;
                case District::Seafront:
                    floors = rng.RangeI(2, 6);
                    style = rng.RangeI(0, 2) == 0 ? BuildingStyle::Shop : BuildingStyle::Residential;
                    break;
                case District::Residential:
                    floors = rng.RangeI(3, 7);
                    style = BuildingStyle::Residential;
                    break;
                case District::West:
                    floors = rng.RangeI(2, 4);
                    style = rng.RangeI(0, 2) == 0 ? BuildingStyle::Shop : BuildingStyle::Residential;
                    break;
                case District::East:
                    floors = rng.RangeI(2, 4);
                    style = BuildingStyle::Warehouse;
                    break;
                case District::Park:
                    continue;
            }
            AddBuilding(city, rng, bx0, bz0, bx1, bz1, floors * kFloor + 0.6f, style);
        }
}

// Pavements along both sides of every city road, with corners and the mouths of missing
// arms filled at the junctions.
void Pavements(CityLayout& city) {
    for (const Road& r : city.roads) {
        if (r.kind == RoadKind::Mountain) continue;
        const Junction& a = city.junctions[static_cast<size_t>(r.from)];
        const Junction& b = city.junctions[static_cast<size_t>(r.to)];
        if (r.alongX) {
            AddSlab(city, a.x + kRoadHalfWidth, a.z + kRoadHalfWidth, b.x - kRoadHalfWidth, a.z + kEdge, Slab::Pavement);
            AddSlab(city, a.x + kRoadHalfWidth, a.z - kEdge, b.x - kRoadHalfWidth, a.z - kRoadHalfWidth, Slab::Pavement);
        } else {
            AddSlab(city, a.x + kRoadHalfWidth, a.z + kRoadHalfWidth, a.x + kEdge, b.z - kRoadHalfWidth, Slab::Pavement);
            AddSlab(city, a.x - kEdge, a.z + kRoadHalfWidth, a.x - kRoadHalfWidth, b.z - kRoadHalfWidth, Slab::Pavement);
        }
    }
    for (const Junction& j : city.junctions) {
        if (j.height != kRoadY) continue;
        float w = kRoadHalfWidth, e = kEdge;
        for (int qx = -1; qx <= 1; qx += 2)
            for (int qz = -1; qz <= 1; qz += 2) AddSlab(city, j.x + qx * w, j.z + qz * w, j.x + qx * e, j.z + qz * e, Slab::Pavement);
        if (!(j.arms & ArmN)) AddSlab(city, j.x - w, j.z + w, j.x + w, j.z + e, Slab::Pavement);
        if (!(j.arms & ArmS)) AddSlab(city, j.x - w, j.z - e, j.x + w, j.z - w, Slab::Pavement);
        if (!(j.arms & ArmE)) AddSlab(city, j.x + w, j.z - w, j.x + e, j.z + w, Slab::Pavement);
        if (!(j.arms & ArmW)) AddSlab(city, j.x - e, j.z - w, j.x - w, j.z + w, Slab::Pavement);
    }
}

}  // namespace

void BuildBlocks(CityLayout& city) {
    Random rng(city.seed * 2654435761u + 17u);
    Pavements(city);

    // The seafront promenade south of the coast road, 12 m wide.
    AddSlab(city, -406, -82, 486, -70, Slab::Plaza);

    // Downtown: three rows of four blocks; the row along the coast stays low so the sea
    // shows from the plaza.
    const float xs[] = {0, 80, 160, 240, 320};
    const float zs[] = {-60, 20, 100, 180};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            float x0 = xs[i] + kEdge, x1 = xs[i + 1] - kEdge, z0 = zs[j] + kEdge, z1 = zs[j + 1] - kEdge;
            AddSlab(city, x0, z0, x1, z1, Slab::Plaza);
            FillLots(city, rng, x0, z0, x1, z1, j == 0 ? District::Seafront : District::Downtown);
        }

    // The start park: grass, a paved square in its middle where the player starts, and paths
    // out to the four pavements round it.
    AddSlab(city, -80, -8, -18, 36, Slab::Plaza);
    AddSlab(city, -18, 10, -10, 18, Slab::Plaza);
    AddSlab(city, -120, 10, -80, 18, Slab::Plaza);
    AddSlab(city, -52, -50, -44, -8, Slab::Plaza);
    AddSlab(city, -52, 36, -44, 90, Slab::Plaza);

    // North-west block: apartment houses.
    {
        float x0 = -130 + kEdge, x1 = 0 - kEdge, z0 = 100 + kEdge, z1 = 180 - kEdge;
        AddSlab(city, x0, z0, x1, z1, Slab::Plaza);
        FillLots(city, rng, x0, z0, x1, z1, District::Residential);
    }

    // West block: the garage with its car park, shops along the avenue.
    {
        using namespace places;
        AddSlab(city, -400 + kEdge, -60 + kEdge, -130 - kEdge, 100 - kEdge, Slab::Plaza);
        AddSlab(city, kParking[0], kParking[1], kParking[2], kParking[3], Slab::Asphalt, kPavementY + 0.06f);
        AddHollow(city, kGarage, 7.0f, BuildingStyle::Warehouse, Color(0.78f, 0.30f, 0.22f), Color(0.35f, 0.35f, 0.36f),
                  8, "Garage");
        FillLots(city, rng, -280, -50, -140, 20, District::West);
        FillLots(city, rng, -390, 40, -140, 90, District::West);
    }

    // East block: the gun store on the coast road, warehouses, the helipad.
    {
        using namespace places;
        AddSlab(city, 320 + kEdge, -60 + kEdge, 480 - kEdge, 100 - kEdge, Slab::Plaza);
        AddHollow(city, kGunStore, 8.0f, BuildingStyle::Shop, Color(0.30f, 0.34f, 0.30f), Color(0.30f, 0.30f, 0.31f), 5,
                  "GunStore");
        FillLots(city, rng, 410, -50, 470, 30, District::East);
        FillLots(city, rng, 330, 14, 400, 90, District::East);
        AddSlab(city, kHelipad[0] - kHelipad[2], kHelipad[1] - kHelipad[2], kHelipad[0] + kHelipad[2],
                kHelipad[1] + kHelipad[2], Slab::Asphalt, kPavementY + 0.1f);
    }

    // North of the grid: warehouses by the east avenue, industry east of the last avenue.
    FillLots(city, rng, 326, 106, 380, 174, District::East);
    FillLots(city, rng, 492, -50, 570, 90, District::East);

    // Houses: the five that can be bought on the north street, more between and behind
    // them, and a row along the west street.
    auto house = [&](float x, float z0, bool named) {
        Building h;
        float hw = named ? places::kHouseHalfWidth : rng.RangeF(5.0f, 6.5f);
        float depth = named ? places::kHouseZ1 - places::kHouseZ0 : rng.RangeF(9.0f, 11.0f);
        h.min = Vector3(x - hw, kGroundY - 0.2f, z0);
        h.max = Vector3(x + hw, kGroundY + (rng.RangeI(0, 3) == 0 ? 3.6f : 6.8f), z0 + depth);
        if (named) h.max.y = kGroundY + 6.8f;
        h.style = BuildingStyle::House;
        h.facade = FacadeColor(rng, BuildingStyle::House);
        h.roof = RoofColor(rng, BuildingStyle::House);
        h.name = named ? "House" : "Building";
        city.buildings.push_back(h);
    };
    for (float hx : places::kHouseX) house(hx, places::kHouseZ0, true);
    for (float hx : {-70.0f, -10.0f, 70.0f, 150.0f}) house(hx, places::kHouseZ0 + 1, false);
    for (float hx = -105; hx < 225; hx += 30) house(hx + rng.RangeF(-3, 3), 236 + rng.RangeF(-2, 2), false);
    for (float hx = -385; hx < -140; hx += 24) house(hx + rng.RangeF(-2, 2), 112 + rng.RangeF(0, 2), false);
}

}  // namespace content::city
