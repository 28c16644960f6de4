#include <algorithm>
#include <cmath>

#include "content/GameLayers.h"
#include "content/city/CityBuild.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Scene.h"

// Road surfaces, their markings, the pavements and plazas, the stunt ramps.
namespace content::city {

using platform::Color;
using platform::SceneObject;
using platform::Vector2;
using platform::Vector3;

namespace {

const Color kWhite(0.95f, 0.95f, 0.93f);
const Color kYellow(0.96f, 0.78f, 0.22f);

// A point on a road: `s` metres from its `from` junction, `l` metres to its left-hand side
// seen from the west or south end (+z for roads along x, -x for roads along z).
Vector3 RoadPoint(const CityLayout& c, const Road& r, float s, float l, float lift) {
    const Junction& a = c.junctions[static_cast<size_t>(r.from)];
    float y = c.RoadHeight(r, std::clamp(s, 0.0f, c.RoadLength(r))) + lift;
    return r.alongX ? Vector3(a.x + s, y, a.z + l) : Vector3(a.x - l, y, a.z + s);
}

Vector3 RoadNormal(const CityLayout& c, const Road& r, float s) {
    float len = c.RoadLength(r);
    float dh = c.RoadHeight(r, std::min(len, s + 0.5f)) - c.RoadHeight(r, std::max(0.0f, s - 0.5f));
    return r.alongX ? Vector3(-dh, 1, 0).normalized() : Vector3(0, 1, -dh).normalized();
}

void RoadQuad(const CityLayout& c, const Road& r, float s0, float s1, float l0, float l1, float lift, MeshBatch& m,
              const Color& col, MeshBatch* collider = nullptr) {
    Vector3 p0 = RoadPoint(c, r, s0, l0, lift), p1 = RoadPoint(c, r, s1, l0, lift);
    Vector3 p2 = RoadPoint(c, r, s1, l1, lift), p3 = RoadPoint(c, r, s0, l1, lift);
    Vector3 n = RoadNormal(c, r, (s0 + s1) * 0.5f);
    m.AddQuad(p0, p1, p2, p3, n, {l0 / 12.0f, s0 / 12.0f}, {l0 / 12.0f, s1 / 12.0f}, {l1 / 12.0f, s1 / 12.0f},
              {l1 / 12.0f, s0 / 12.0f}, col);
    if (collider) collider->AddQuad(p0, p1, p2, p3, n, col);
}

MeshBatch& BatchFor(CityBuild& b, const std::shared_ptr<platform::Material>& m, const Vector3& p) {
    return b.batches.At(m, p.x, p.z);
}

void Markings(CityBuild& b, const Road& r) {
    const CityLayout& c = b.city;
    float len = c.RoadLength(r);
    const Junction& ja = c.junctions[static_cast<size_t>(r.from)];
    const Junction& jb = c.junctions[static_cast<size_t>(r.to)];
    auto batch = [&](float s) -> MeshBatch& { return BatchFor(b, b.mats.marking, RoadPoint(c, r, s, 0, 0)); };
    const float lift = 0.03f;
    bool city = r.kind != RoadKind::Mountain;
    float start = city && __builtin_popcount(ja.arms) >= 3 ? 11.0f : 7.0f;
    float end = len - (city && __builtin_popcount(jb.arms) >= 3 ? 11.0f : 7.0f);
    if (r.kind == RoadKind::Street) {
        // Dashed white centre line: 3 m dashes with 3 m gaps.
        for (float s = start; s + 3 <= end; s += 6) RoadQuad(c, r, s, s + 3, -0.08f, 0.08f, lift, batch(s), kWhite);
    } else {
        // Double yellow centre line and white edge lines on the coast and mountain roads.
        for (float s = start; s < end; s += 20) {
            float e = std::min(end, s + 20);
            RoadQuad(c, r, s, e, -0.25f, -0.1f, lift, batch(s), kYellow);
            RoadQuad(c, r, s, e, 0.1f, 0.25f, lift, batch(s), kYellow);
            RoadQuad(c, r, s, e, -5.7f, -5.5f, lift, batch(s), kWhite);
            RoadQuad(c, r, s, e, 5.5f, 5.7f, lift, batch(s), kWhite);
        }
    }
    if (!city) return;
    // Zebra crossings and stop lines where a road meets an intersection.
    for (int end2 = 0; end2 < 2; ++end2) {
        const Junction& j = end2 == 0 ? ja : jb;
        if (__builtin_popcount(j.arms) < 3) continue;
        float z0 = end2 == 0 ? 6.8f : len - 9.8f;
        for (float l = -5.4f; l < 5.4f; l += 1.2f) RoadQuad(c, r, z0, z0 + 3.0f, l, l + 0.6f, lift, batch(z0), kWhite);
        float stop = end2 == 0 ? 10.2f : len - 10.6f;
        // Traffic arriving at the `from` end keeps to the +l side, at the `to` end to the -l side.
        if (end2 == 0) RoadQuad(c, r, stop, stop + 0.4f, 0.2f, 5.8f, lift, batch(stop), kWhite);
        else RoadQuad(c, r, stop, stop + 0.4f, -5.8f, -0.2f, lift, batch(stop), kWhite);
    }
}

Color SlabColor(const Slab& s, float x, float z) {
    switch (s.kind) {
        case Slab::Pavement: return Color(0.80f, 0.79f, 0.76f);
        case Slab::Plaza:
            if (z < -65) return Color(0.88f, 0.80f, 0.66f);              // promenade
            if (x < -5 && x > -130) return Color(0.78f, 0.70f, 0.62f);  // start park: warm stone
            return Color(0.74f, 0.72f, 0.68f);
        case Slab::Grass: return Color(0.42f, 0.60f, 0.30f);
        case Slab::Asphalt: return Color(0.85f, 0.85f, 0.87f);
    }
    return Color::white();
}

void HelipadMarks(CityBuild& b, const Slab& s) {
    float cx = (s.x0 + s.x1) * 0.5f, cz = (s.z0 + s.z1) * 0.5f, y = s.top + 0.02f;
    MeshBatch& m = b.batches.At(b.mats.marking, cx, cz);
    const Vector3 up(0, 1, 0);
    const int seg = 32;
    for (int i = 0; i < seg; ++i) {
        float a0 = 6.2831853f * i / seg, a1 = 6.2831853f * (i + 1) / seg;
        auto P = [&](float r, float a) { return Vector3(cx + r * std::sin(a), y, cz + r * std::cos(a)); };
        m.AddQuad(P(7.2f, a0), P(8.0f, a0), P(8.0f, a1), P(7.2f, a1), up, kYellow);
    }
    m.AddBox({cx - 2.6f, y - 0.01f, cz - 3.5f}, {cx - 1.6f, y, cz + 3.5f}, kWhite, 8);
    m.AddBox({cx + 1.6f, y - 0.01f, cz - 3.5f}, {cx + 2.6f, y, cz + 3.5f}, kWhite, 8);
    m.AddBox({cx - 1.6f, y - 0.01f, cz - 0.5f}, {cx + 1.6f, y, cz + 0.5f}, kWhite, 8);
}

}  // namespace

void BuildStreets(CityBuild& b) {
    const CityLayout& c = b.city;
    const Color asphalt = Color::white();

    // Junction squares.
    for (const Junction& j : c.junctions) {
        const float w = kRoadHalfWidth;
        Vector3 p0(j.x - w, j.height, j.z - w), p1(j.x - w, j.height, j.z + w), p2(j.x + w, j.height, j.z + w),
            p3(j.x + w, j.height, j.z - w);
        b.batches.At(b.mats.asphalt, j.x, j.z)
            .AddQuad(p0, p1, p2, p3, {0, 1, 0}, {p0.x / 12, p0.z / 12}, {p1.x / 12, p1.z / 12}, {p2.x / 12, p2.z / 12},
                     {p3.x / 12, p3.z / 12}, asphalt);
        b.roadCollider.AddQuad(p0, p1, p2, p3, {0, 1, 0}, asphalt);
    }
    // Road strips between the junction squares: 20 m pieces on the flat, 5 m on climbs.
    for (const Road& r : c.roads) {
        float len = c.RoadLength(r);
        float step = r.kind == RoadKind::Mountain ? 5.0f : 20.0f;
        for (float s = kRoadHalfWidth; s < len - kRoadHalfWidth - 0.01f; s += step) {
            float e = std::min(s + step, len - kRoadHalfWidth);
            MeshBatch& m = BatchFor(b, b.mats.asphalt, RoadPoint(c, r, s, 0, 0));
            RoadQuad(c, r, s, e, -kRoadHalfWidth, kRoadHalfWidth, 0, m, asphalt, &b.roadCollider);
            if (r.kind == RoadKind::Mountain) {
                // Skirts hide the gap to the terrain beside a climbing road.
                for (float l : {-kRoadHalfWidth, kRoadHalfWidth}) {
                    Vector3 a0 = RoadPoint(c, r, s, l, 0), a1 = RoadPoint(c, r, e, l, 0);
                    Vector3 d(0, -1.2f, 0);
                    Vector3 out = r.alongX ? Vector3(0, 0, l) : Vector3(-l, 0, 0);
                    BatchFor(b, b.mats.concrete, a0).AddQuad(a0, a1, a1 + d, a0 + d, out.normalized(), Color::white());
                }
            }
        }
        Markings(b, r);
    }

    // Pavements, plazas and paved lots, each a slab with its kerb; one collider object holds
    // all their boxes.
    SceneObject& pavements = Group(b.scene, "Pavements", b.info.root, layers::Road);
    for (const Slab& s : c.slabs) {
        float cx = (s.x0 + s.x1) * 0.5f, cz = (s.z0 + s.z1) * 0.5f;
        const auto& mat = s.kind == Slab::Pavement ? b.mats.pavement
                          : s.kind == Slab::Asphalt ? b.mats.asphalt
                                                    : b.mats.plaza;
        float bottom = kGroundY - 0.1f;
        Color col = SlabColor(s, cx, cz);
        bool flush = s.kind == Slab::Asphalt && s.top <= kRoadY + 0.001f;
        MeshBatch& m = b.batches.At(mat, cx, cz);
        m.AddBox({s.x0, bottom, s.z0}, {s.x1, s.top, s.z1}, col, flush ? 8 : 63 - 4, {2, 2});
        if (flush) {
            // Level with the road (the track's access road): part of the road surface.
            b.roadCollider.AddQuad({s.x0, s.top, s.z0}, {s.x0, s.top, s.z1}, {s.x1, s.top, s.z1}, {s.x1, s.top, s.z0},
                                   {0, 1, 0}, col);
            continue;
        }
        auto* box = pavements.AddComponent<platform::BoxCollider>();
        box->SetCenter({cx, (bottom + s.top) * 0.5f, cz});
        box->SetSize({s.x1 - s.x0, s.top - bottom, s.z1 - s.z0});
        if (s.kind == Slab::Asphalt && s.top > kPavementY + 0.08f) HelipadMarks(b, s);
    }

    // Stunt ramps: concrete wedges, drivable.
    auto wedge = platform::Primitives::Wedge();
    for (const Ramp& r : c.ramps) {
        SceneObject& o = b.scene.CreateObject("Roads", &b.info.root->transform());
        o.SetLayer(layers::Road);
        o.transform().SetPosition(r.position + Vector3(0, r.height * 0.5f - 0.05f, 0));
        o.transform().SetRotation(platform::Quaternion::Euler(0, r.yaw, 0));
        o.transform().SetLocalScale({r.width, r.height, r.length});
        std::vector<uint32_t> idx;
        for (int i : wedge->triangles()) idx.push_back(static_cast<uint32_t>(i));
        o.AddComponent<platform::MeshCollider>()->SetMesh(wedge->vertices(), std::move(idx));
        b.batches.At(b.mats.concrete, r.position.x, r.position.z)
            .AddMesh(*wedge, o.transform().localToWorldMatrix(), Color(0.9f, 0.88f, 0.84f));
    }

    // The street network's drivable surface, one mesh collider named for the traffic.
    SceneObject& roads = b.scene.CreateObject("Roads", &b.info.root->transform());
    roads.SetLayer(layers::Road);
    std::vector<uint32_t> idx(b.roadCollider.indices().begin(), b.roadCollider.indices().end());
    roads.AddComponent<platform::MeshCollider>()->SetMesh(b.roadCollider.vertices(), std::move(idx));
}

}  // namespace content::city
