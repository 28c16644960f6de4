/*
 * Turns the layout's buildings into drawn geometry and physics objects, by two separate paths.
 * Walls, roofs and trim go into the shared batches, keyed by material and by the building's
 * centre, and become meshes only when BuildCity flushes them; the object made under "Buildings"
 * carries just colliders. BuildHouses chooses per building: a solid one is a single box with four
 * facades, a hollow one is assembled from wall pieces round a door. Roof clutter follows from the
 * building, the seed and its index alone, so a rebuild gives the same roofs.
 */
#include <algorithm>
#include <cmath>

#include "content/GameLayers.h"
#include "content/city/CityBuild.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"

// Buildings: facades with window textures, roofs with their clutter, one box collider each
// (the hollow garage and gun store get a collider per wall).
namespace content::city {

using platform::Color;
using platform::SceneObject;
using platform::Vector2;
using platform::Vector3;

namespace {

struct FacadeStyle {
    std::shared_ptr<platform::Material> material;
    // Wall length in metres that one horizontal repeat of the facade texture should cover; Facade
    // stretches it slightly to fit.
    float bay;
};

FacadeStyle StyleOf(CityBuild& b, BuildingStyle s) {
    switch (s) {
        case BuildingStyle::Office: return {b.mats.facadeOffice, kOfficeBay};
        case BuildingStyle::Residential:
        case BuildingStyle::Shop: return {b.mats.facadeResidential, kResidentialBay};
        case BuildingStyle::Tower: return {b.mats.facadeTower, kTowerBay};
        case BuildingStyle::House: return {b.mats.facadeHouse, kHouseBay};
        case BuildingStyle::Warehouse: return {b.mats.facadeWarehouse, kWarehouseBay};
    }
    // Reached only by a value outside the cases above, since the switch has no default.
    return {b.mats.facadeOffice, kOfficeBay};
}

// One wall face from (x0, z0) to (x1, z1) between heights y0 and y1, windowed from `base`:
// whole bays across, whole storeys up, and a plain band above the last storey.
void Facade(MeshBatch& m, float x0, float z0, float x1, float z1, float y0, float y1, float base, const Vector3& n,
            float bay, const Color& c) {
    float len = std::sqrt((x1 - x0) * (x1 - x0) + (z1 - z0) * (z1 - z0));
    // Rounding to whole bays keeps windows from being cut at a corner: 20 m of wall with a 3 m bay
    // gives 7 bays of about 2.86 m. A very short wall still gets one.
    float bays = std::max(1.0f, std::round(len / bay));
    // The 0.01 keeps a wall that is an exact number of storeys high from losing one to float
    // rounding; the min below then stops the windowed part from passing y1.
    float storeys = std::floor((y1 - base) / kStorey + 0.01f);
    float top = std::min(y1, base + storeys * kStorey);
    // Whole v values fall on storey lines counted from `base`, not from y0. A piece that starts
    // higher, such as the one over a door, therefore keeps its windows level with its neighbours,
    // and the strip below `base` gets a negative v.
    float vb = (y0 - base) / kStorey;
    m.AddQuad({x0, y0, z0}, {x1, y0, z1}, {x1, top, z1}, {x0, top, z0}, n, {0, vb}, {bays, vb}, {bays, storeys}, {0, storeys}, c);
    if (y1 - top > 0.01f) {
        const Vector2 wall(0.02f, 0.06f);  // a texel of plain wall in every facade texture
        m.AddQuad({x0, top, z0}, {x1, top, z1}, {x1, y1, z1}, {x0, y1, z0}, n, wall, wall, wall, wall, c);
    }
}

// Each call runs along its wall in the direction that gives the same winding relative to the
// outward normal; swapping the ends of one would turn that face inside out.
void Walls(MeshBatch& m, const Vector3& lo, const Vector3& hi, float base, float bay, const Color& c) {
    Facade(m, lo.x, lo.z, hi.x, lo.z, lo.y, hi.y, base, {0, 0, -1}, bay, c);
    Facade(m, hi.x, hi.z, lo.x, hi.z, lo.y, hi.y, base, {0, 0, 1}, bay, c);
    Facade(m, lo.x, hi.z, lo.x, lo.z, lo.y, hi.y, base, {-1, 0, 0}, bay, c);
    Facade(m, hi.x, lo.z, hi.x, hi.z, lo.y, hi.y, base, {1, 0, 0}, bay, c);
}

void AddCollider(SceneObject& o, const Vector3& lo, const Vector3& hi) {
    auto* box = o.AddComponent<platform::BoxCollider>();
    Vector3 p = o.transform().position();
    // The centre is relative to the object, so the object must have its final position before this
    // is called. Subtracting the position alone is enough because these objects are neither
    // rotated nor scaled.
    box->SetCenter((lo + hi) * 0.5f - p);
    box->SetSize(hi - lo);
}

// Stair housings, plant and a parapet on a flat roof.
void RoofClutter(CityBuild& b, const Building& bl, uint32_t salt) {
    float cx = (bl.min.x + bl.max.x) * 0.5f, cz = (bl.min.z + bl.max.z) * 0.5f, y = bl.max.y;
    MeshBatch& roof = b.batches.At(b.mats.roof, cx, cz);
    Color grey(0.72f, 0.72f, 0.72f);
    // Parapet: a low rim round the roof.
    const float t = 0.3f, h = 0.8f;
    // The last argument selects box faces by bit. As used here, 1 and 2 are the low and high x
    // sides, 4 the underside, 8 the top, 16 and 32 the low and high z sides. 63 - 4 leaves out the
    // underside, which rests on the roof.
    roof.AddBox({bl.min.x, y, bl.min.z}, {bl.max.x, y + h, bl.min.z + t}, grey, 63 - 4);
    roof.AddBox({bl.min.x, y, bl.max.z - t}, {bl.max.x, y + h, bl.max.z}, grey, 63 - 4);
    // The side pieces fit between the front and back ones, so the corners are not drawn twice.
    roof.AddBox({bl.min.x, y, bl.min.z + t}, {bl.min.x + t, y + h, bl.max.z - t}, grey, 63 - 4);
    roof.AddBox({bl.max.x - t, y, bl.min.z + t}, {bl.max.x, y + h, bl.max.z - t}, grey, 63 - 4);
    const Color colours[] = {Color(0.8f, 0.78f, 0.74f), Color(0.62f, 0.63f, 0.64f)};
    int k = 0;
    for (const RoofBox& box : RoofClutterBoxes(bl, salt)) roof.AddBox(box.lo, box.hi, colours[k++ % 2], 63 - 4);
}

void Solid(CityBuild& b, const Building& bl, SceneObject& parent, uint32_t salt) {
    FacadeStyle st = StyleOf(b, bl.style);
    float cx = (bl.min.x + bl.max.x) * 0.5f, cz = (bl.min.z + bl.max.z) * 0.5f;
    float base = bl.min.y + 0.2f;
    Walls(b.batches.At(st.material, cx, cz), bl.min, bl.max, base, st.bay, bl.facade);
    // This reference stays valid while At adds other batches, because a std::map does not move its
    // elements.
    MeshBatch& roof = b.batches.At(b.mats.roof, cx, cz);
    if (bl.style == BuildingStyle::House) {
        // Pitched roof with eaves, ridge along the longer side.
        bool alongX = bl.max.x - bl.min.x >= bl.max.z - bl.min.z;
        Vector3 lo(bl.min.x - 0.5f, bl.max.y, bl.min.z - 0.5f), hi(bl.max.x + 0.5f, bl.max.y + 3.2f, bl.max.z + 0.5f);
        roof.AddGable(lo, hi, alongX, bl.roof);
        roof.AddBox({bl.min.x - 0.5f, bl.max.y - 0.15f, bl.min.z - 0.5f}, {bl.max.x + 0.5f, bl.max.y, bl.max.z + 0.5f},
                    bl.roof, 4);
        // A door in the middle of the south front.
        b.batches.At(b.mats.roof, cx, cz)
            .AddBox({cx - 0.6f, base, bl.min.z - 0.05f}, {cx + 0.6f, base + 2.2f, bl.min.z}, Color(0.45f, 0.3f, 0.2f), 16);
    } else {
        // Only the top face is drawn, so this is the flat roof surface at bl.max.y.
        roof.AddBox({bl.min.x, bl.max.y - 0.01f, bl.min.z}, {bl.max.x, bl.max.y, bl.max.z}, bl.roof, 8);
        RoofClutter(b, bl, salt);
        if (bl.style == BuildingStyle::Shop) {
            // Awnings over the ground floor on the long fronts.
            Color awn = (salt % 3 == 0) ? Color(0.82f, 0.2f, 0.16f) : (salt % 3 == 1) ? Color(0.16f, 0.45f, 0.7f) : Color(0.2f, 0.6f, 0.35f);
            b.batches.At(b.mats.roof, cx, cz)
                .AddBox({bl.min.x + 0.5f, base + 2.6f, bl.min.z - 1.4f}, {bl.max.x - 0.5f, base + 2.8f, bl.min.z}, awn);
        }
    }
    SceneObject& o = b.scene.CreateObject(bl.name, &parent.transform());
    o.SetLayer(layers::Environment);
    o.transform().SetPosition({cx, bl.min.y, cz});
    // The box ends at bl.max.y: the gable, parapet, clutter and awning are drawn but get no
    // collider here.
    AddCollider(o, bl.min, bl.max);
}

// Four walls with a door gap and a roof slab; inside faces plain.
void Hollow(CityBuild& b, const Building& bl, SceneObject& parent) {
    FacadeStyle st = StyleOf(b, bl.style);
    float cx = (bl.min.x + bl.max.x) * 0.5f, cz = (bl.min.z + bl.max.z) * 0.5f;
    float base = bl.min.y + 0.2f, top = bl.max.y;
    const float t = 0.4f, doorH = 4.5f;
    SceneObject& o = b.scene.CreateObject(bl.name, &parent.transform());
    o.SetLayer(layers::Environment);
    o.transform().SetPosition({cx, bl.min.y, cz});
    std::vector<std::pair<Vector3, Vector3>> pieces;
    float dx0 = cx - bl.doorWidth * 0.5f, dx1 = cx + bl.doorWidth * 0.5f;
    // South wall in three pieces round the door, then the other three walls.
    pieces.push_back({{bl.min.x, bl.min.y, bl.min.z}, {dx0, top, bl.min.z + t}});
    pieces.push_back({{dx1, bl.min.y, bl.min.z}, {bl.max.x, top, bl.min.z + t}});
    // The piece over the door needs a building more than 4.7 m high, 0.2 m up to `base` plus the
    // 4.5 m door, or it would have no height.
    pieces.push_back({{dx0, base + doorH, bl.min.z}, {dx1, top, bl.min.z + t}});
    pieces.push_back({{bl.min.x, bl.min.y, bl.max.z - t}, {bl.max.x, top, bl.max.z}});
    pieces.push_back({{bl.min.x, bl.min.y, bl.min.z + t}, {bl.min.x + t, top, bl.max.z - t}});
    pieces.push_back({{bl.max.x - t, bl.min.y, bl.min.z + t}, {bl.max.x, top, bl.max.z - t}});
    MeshBatch& fac = b.batches.At(st.material, cx, cz);
    MeshBatch& inner = b.batches.At(b.mats.concrete, cx, cz);
    for (auto& [lo, hi] : pieces) {
        AddCollider(o, lo, hi);
        // Outside faces carry the facade, inside faces and the door reveals are plain.
        bool south = lo.z == bl.min.z, north = hi.z == bl.max.z, west = lo.x == bl.min.x && !south && !north,
             east = hi.x == bl.max.x && !south && !north;
        if (south) {
            Facade(fac, lo.x, lo.z, hi.x, lo.z, lo.y, hi.y, base, {0, 0, -1}, st.bay, bl.facade);
            // Draws the inside face and both ends; the ends that face the gap are the door
            // reveals.
            inner.AddBox(lo, hi, Color(0.85f, 0.85f, 0.83f), 1 | 2 | 32);
        } else if (north) {
            Facade(fac, hi.x, hi.z, lo.x, hi.z, lo.y, hi.y, base, {0, 0, 1}, st.bay, bl.facade);
            inner.AddBox(lo, hi, Color(0.85f, 0.85f, 0.83f), 16);
        } else if (west) {
            Facade(fac, lo.x, hi.z, lo.x, lo.z, lo.y, hi.y, base, {-1, 0, 0}, st.bay, bl.facade);
            inner.AddBox(lo, hi, Color(0.85f, 0.85f, 0.83f), 2);
        } else if (east) {
            Facade(fac, hi.x, lo.z, hi.x, hi.z, lo.y, hi.y, base, {1, 0, 0}, st.bay, bl.facade);
            inner.AddBox(lo, hi, Color(0.85f, 0.85f, 0.83f), 1);
        }
    }
    // The door lintel's underside.
    inner.AddBox({dx0, base + doorH, bl.min.z}, {dx1, top, bl.min.z + t}, Color(0.85f, 0.85f, 0.83f), 4);
    Vector3 rlo(bl.min.x, top, bl.min.z), rhi(bl.max.x, top + 0.3f, bl.max.z);
    // The slab is the seventh collider on this object. The door gap has none, so the inside can be
    // entered.
    AddCollider(o, rlo, rhi);
    b.batches.At(b.mats.roof, cx, cz).AddBox(rlo, rhi, bl.roof, 63 - 4);
    inner.AddBox(rlo, rhi, Color(0.8f, 0.8f, 0.78f), 4);
    // A sign board over the door.
    Color sign = bl.name == "Garage" ? Color(0.95f, 0.8f, 0.2f) : Color(0.85f, 0.12f, 0.1f);
    b.batches.At(b.mats.roof, cx, cz).AddBox({dx0 - 1, base + doorH + 0.4f, bl.min.z - 0.3f},
                                             {dx1 + 1, base + doorH + 1.8f, bl.min.z}, sign);
}

}  // namespace

std::vector<RoofBox> RoofClutterBoxes(const Building& bl, uint32_t salt) {
    float cx = (bl.min.x + bl.max.x) * 0.5f, cz = (bl.min.z + bl.max.z) * 0.5f, y = bl.max.y;
    float w = bl.max.x - bl.min.x, d = bl.max.z - bl.min.z;
    // Too small a roof gets no clutter. The limit also keeps the w - 8 and d - 8 below positive.
    if (w < 10 || d < 10) return {};
    // The salt picks one of 7 steps across and one of 5 deep, and the stair box keeps at least 2 m
    // from the roof edge. For w = 22, d = 18 and salt 10: 10 % 7 = 3 gives ox = -1, and 10 / 7 % 5
    // = 1 gives oz = -3.
    float ox = ((salt % 7) / 7.0f - 0.5f) * (w - 8), oz = ((salt / 7 % 5) / 5.0f - 0.5f) * (d - 8);
    std::vector<RoofBox> boxes{{{cx + ox - 2, y, cz + oz - 2}, {cx + ox + 2, y + 3.2f, cz + oz + 2}}};
    // Buildings over 25 m also get a lower box, placed with the offsets negated so that it tends
    // to lie across the roof from the first.
    if (bl.max.y - bl.min.y > 25) boxes.push_back({{cx - ox - 3, y, cz - oz - 1.5f}, {cx - ox + 1, y + 1.6f, cz - oz + 1.5f}});
    return boxes;
}

uint32_t RoofSalt(uint32_t seed, size_t index) {
    uint32_t salt = seed;
    // Steps a linear congruential generator index + 1 times from the seed, wrapping at 32 bits.
    // Restarting for each call makes the result independent of call order, at a cost that grows
    // with the index.
    for (size_t i = 0; i <= index; ++i) salt = salt * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short cycles, so they are dropped before
    // callers take remainders. Seed 0 and index 0 give 12345 >> 8 = 48.
    return salt >> 8;
}

void BuildHouses(CityBuild& b) {
    SceneObject& parent = Group(b.scene, "Buildings", b.info.root, layers::Environment);
    for (size_t i = 0; i < b.city.buildings.size(); ++i) {
        const Building& bl = b.city.buildings[i];
        if (bl.hollow) Hollow(b, bl, parent);
        else Solid(b, bl, parent, RoofSalt(b.city.seed, i));
    }
}

}  // namespace content::city
