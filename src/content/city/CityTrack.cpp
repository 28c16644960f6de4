/*
 * Walks one lap of the track in short segments, offsets the centre line sideways to get the edges,
 * and adds quads for asphalt, kerbs and walls. Visible geometry goes into the shared batches in
 * `b`, while two local batches collect the driving surface and the walls for collision. Those two
 * become mesh colliders only after the loop, when they are complete, and stay apart because they
 * go on different layers. The infield and grandstand follow, placed from the same track
 * dimensions.
 */
#include <cmath>

#include "content/GameLayers.h"
#include "content/city/CityBuild.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/scene/Scene.h"

// The race track: asphalt ring, kerbs, walls on both sides, a grandstand.
namespace content::city {

using platform::Color;
using platform::SceneObject;
using platform::Vector3;

namespace {

// The range copy converts the batch's signed indices to the unsigned type that SetMesh takes.
std::vector<uint32_t> Indices(const MeshBatch& m) { return {m.indices().begin(), m.indices().end()}; }

}  // namespace

void BuildTrack(CityBuild& b) {
    const RaceTrack& t = b.city.track;
    SceneObject& track = Group(b.scene, "RaceTrack", b.info.root);
    b.info.raceTrack = &track;
    // Keep this a multiple of 8: kerb colours repeat every 2 segments and wall colours every 8, so
    // 160 lets both patterns close cleanly at the lap's start.
    const int seg = 160;
    // `wallOff` is the middle of the wall, so with 0.5 m thickness the wall stands from 0.35 m to
    // 0.85 m beyond the asphalt.
    const float wallOff = t.halfWidth + 0.6f, wallH = 1.1f, wallT = 0.5f;
    const Vector3 up(0, 1, 0);
    MeshBatch surface, walls;
    // The access road meets the outer wall of the south straight here: leave it open.
    const float gapX0 = -548, gapX1 = -532;
    for (int i = 0; i < seg; ++i) {
        float u0 = static_cast<float>(i) / seg, u1 = static_cast<float>(i + 1) / seg;
        Vector3 c0 = t.PointAt(u0), c1 = t.PointAt(u1);
        // Heading is in degrees: 0 gives (-1, 0, 0) and 90 gives (0, 0, 1), the left of travel
        // along +z and +x.
        auto lateral = [&](float u) {
            float h = t.HeadingAt(u) * 0.0174532925f;
            return Vector3(-std::cos(h), 0, std::sin(h));  // left of the direction of travel
        };
        // Neighbouring segments evaluate the same `u` at their joint, so their edges meet without
        // cracks.
        Vector3 l0 = lateral(u0), l1 = lateral(u1);
        // Asphalt.
        Vector3 a = c0 - l0 * t.halfWidth, bb = c0 + l0 * t.halfWidth, c = c1 + l1 * t.halfWidth, d = c1 - l1 * t.halfWidth;
        float v0 = u0 * t.length() / 12, v1 = u1 * t.length() / 12;
        b.batches.At(b.mats.asphalt, c0.x, c0.z).AddQuad(a, bb, c, d, up, {0, v0}, {1, v0}, {1, v1}, {0, v1},
                                                         Color(0.8f, 0.8f, 0.82f));
        surface.AddQuad(a, bb, c, d, up, Color::white());
        // Kerbs: alternating red and white blocks along both edges.
        Color kerb = (i % 2) ? Color(0.85f, 0.15f, 0.12f) : Color(0.95f, 0.95f, 0.95f);
        // Kerbs cover the outermost metre of the asphalt, raised 3 cm so the two surfaces don't
        // flicker. They are drawn only; the collider stays flat.
        for (float side : {-1.0f, 1.0f}) {
            Vector3 e0 = c0 + l0 * (side * (t.halfWidth - 1.0f)) + up * 0.03f, e1 = c1 + l1 * (side * (t.halfWidth - 1.0f)) + up * 0.03f;
            Vector3 f0 = c0 + l0 * (side * t.halfWidth) + up * 0.03f, f1 = c1 + l1 * (side * t.halfWidth) + up * 0.03f;
            b.batches.At(b.mats.marking, c0.x, c0.z).AddQuad(e0, f0, f1, e1, up, kerb);
        }
        // Walls on both sides, on the outer one except across the access road.
        for (float side : {-1.0f, 1.0f}) {
            bool outer = side > 0 ? false : true;  // the lap runs anticlockwise: right is outside
            Vector3 mid = (c0 + c1) * 0.5f;
            // The z test keeps the north wall closed at the same x. Segments are dropped whole,
            // judged by their midpoint, so the opening's ends fall on segment joints.
            if (outer && mid.z < t.center.z && mid.x > gapX0 && mid.x < gapX1) continue;
            Vector3 w0 = c0 + l0 * (side * wallOff), w1 = c1 + l1 * (side * wallOff);
            Vector3 i0 = w0 - l0 * (side * wallT * 0.5f), i1 = w1 - l1 * (side * wallT * 0.5f);
            Vector3 o0 = w0 + l0 * (side * wallT * 0.5f), o1 = w1 + l1 * (side * wallT * 0.5f);
            Vector3 h(0, wallH, 0);
            Vector3 inward = l0 * -side;
            Color wc = (i / 4) % 2 ? Color(0.92f, 0.92f, 0.9f) : Color(0.2f, 0.35f, 0.75f);
            MeshBatch& wm = b.batches.At(b.mats.barrier, c0.x, c0.z);
            wm.AddQuad(i0, i1, i1 + h, i0 + h, inward, wc);
            wm.AddQuad(o0, o1, o1 + h, o0 + h, inward * -1, wc);
            wm.AddQuad(i0 + h, i1 + h, o1 + h, o0 + h, up, wc);
            walls.AddQuad(i0, i1, i1 + h, i0 + h, inward, wc);
            walls.AddQuad(o0, o1, o1 + h, o0 + h, inward * -1, wc);
            walls.AddQuad(i0 + h, i1 + h, o1 + h, o0 + h, up, wc);
        }
    }
    // Start and finish: a chequered band across the south straight at the lap's start.
    {
        Vector3 s = t.PointAt(0);
        MeshBatch& m = b.batches.At(b.mats.marking, s.x, s.z);
        // Squares are 1 m, counted from the south edge, so 18 rows span the track when `halfWidth`
        // is 9; change both together.
        for (int i = 0; i < 18; ++i)
            for (int j = 0; j < 2; ++j) {
                float z0 = s.z - t.halfWidth + i, x0 = s.x - 1 + j;
                Color c = (i + j) % 2 ? Color(0.1f, 0.1f, 0.1f) : Color(0.95f, 0.95f, 0.95f);
                m.AddQuad({x0, s.y + 0.03f, z0}, {x0, s.y + 0.03f, z0 + 1}, {x0 + 1, s.y + 0.03f, z0 + 1},
                          {x0 + 1, s.y + 0.03f, z0}, up, c);
            }
    }

    SceneObject& asphalt = b.scene.CreateObject("Roads", &track.transform());
    asphalt.SetLayer(layers::Road);
    asphalt.AddComponent<platform::MeshCollider>()->SetMesh(surface.vertices(), Indices(surface));
    SceneObject& edge = b.scene.CreateObject("road", &track.transform());
    edge.SetLayer(layers::Environment);
    edge.AddComponent<platform::MeshCollider>()->SetMesh(walls.vertices(), Indices(walls));

    // The infield: no traffic spawns while the camera is over it.
    SceneObject& infield = b.scene.CreateObject("Infield", &track.transform());
    infield.SetLayer(layers::NoTrafficGround);
    auto* box = infield.AddComponent<platform::BoxCollider>();
    float inner = t.radius - t.halfWidth - 1.0f;
    // The top lies 1 cm above kGroundY: -0.2 plus half of 0.42.
    box->SetCenter({t.center.x, kGroundY - 0.2f, t.center.z});
    box->SetSize({t.straight + 2 * inner, 0.42f, 2 * inner});

    // Grandstand outside the south straight, west of the access road.
    SceneObject& stand = b.scene.CreateObject("Grandstand", &track.transform());
    stand.SetLayer(layers::Environment);
    const float x0 = t.center.x - 80, x1 = t.center.x - 14, front = t.center.z - t.radius - wallOff - 3;
    // Each row is a box down to the ground, 2.2 m deep and 0.7 m higher than the one before; the
    // sixth ends 13.2 m back at 4.2 m.
    for (int i = 0; i < 6; ++i) {
        Vector3 lo(x0, kGroundY, front - 2.2f * (i + 1)), hi(x1, kGroundY + 0.7f * (i + 1), front - 2.2f * i);
        b.batches.At(b.mats.concrete, x0, front).AddBox(lo, hi, Color(0.82f, 0.82f, 0.84f), 63 - 4);
        auto* c = stand.AddComponent<platform::BoxCollider>();
        c->SetCenter((lo + hi) * 0.5f);
        c->SetSize(hi - lo);
    }
    Vector3 rlo(x0, kGroundY + 7.0f, front - 14.0f), rhi(x1, kGroundY + 7.4f, front + 0.5f);
    b.batches.At(b.mats.roof, x0, front).AddBox(rlo, rhi, Color(0.85f, 0.2f, 0.18f));
    // Posts stand behind the last row and end at the roof's underside. The 66 m length gives five,
    // at 1, 17, 33, 49 and 65 m.
    for (float x = x0 + 1; x < x1; x += 16)
        b.batches.At(b.mats.metal, x, front).AddBox({x, kGroundY, front - 13.8f}, {x + 0.3f, kGroundY + 7, front - 13.5f},
                                                    Color::white());
}

}  // namespace content::city
