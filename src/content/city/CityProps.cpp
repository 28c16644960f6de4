/*
 * Turns the layout's list of props into geometry and collision. BuildStreetProps visits each prop
 * once, adds its shapes to the merged batch for that material and place, and calls `solid` for the
 * kinds that should block movement. Shapes are built from the prop's foot position, with yaw
 * turned into a direction by Forward, while Hash01 varies colour or shape by position alone. The
 * same layout therefore gives the same street furniture.
 */
#include <cmath>
#include <map>

#include "content/GameLayers.h"
#include "content/city/CityBuild.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"

// Street lamps, trees, palms, benches, bushes and rocks: merged meshes, and box colliders
// for the solid ones on the static-obstacle layer (one collider object per map cell).
namespace content::city {

using platform::Color;
using platform::SceneObject;
using platform::Vector3;

namespace {

// Heading on the ground plane: 0 degrees is +z and 90 degrees is +x.
Vector3 Forward(float yawDeg) {
    float r = yawDeg * 0.0174532925f;
    return {std::sin(r), 0, std::cos(r)};
}

Color Leaf(float variant) {
    return Color::Lerp(Color(0.24f, 0.46f, 0.18f), Color(0.40f, 0.58f, 0.22f), variant);
}

float Hash01(const Vector3& p) {
    // Position is cut to steps of 1/7 m. The cast goes through int first because converting a
    // negative float straight to unsigned is undefined, and half the map can have negative
    // coordinates. The products wrap, and are formed before the xor.
    uint32_t h = static_cast<uint32_t>(static_cast<int>(p.x * 7.0f)) * 73856093u ^ static_cast<uint32_t>(static_cast<int>(p.z * 7.0f)) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    // Sixteen of the mixed bits, scaled to 0 to 1 with both ends included.
    return ((h >> 8) & 0xffff) / 65535.0f;
}

}  // namespace

void BuildStreetProps(CityBuild& b) {
    SceneObject& parent = Group(b.scene, "Props", b.info.root, layers::StaticObstacle);
    std::map<std::pair<int, int>, SceneObject*> colliders;
    auto solid = [&](const Vector3& center, const Vector3& size) {
        // floor, not a plain cast: truncation would put small negative and small positive
        // coordinates in the same cell 0, making it twice as wide.
        std::pair<int, int> key{static_cast<int>(std::floor(center.x / BatchGrid::kCell)),
                                static_cast<int>(std::floor(center.z / BatchGrid::kCell))};
        // A reference into the map: a new key starts as null, and the object made below is stored
        // through it. Later props in the cell add their boxes to that same object.
        SceneObject*& o = colliders[key];
        if (!o) {
            o = &b.scene.CreateObject("Props", &parent.transform());
            o->SetLayer(layers::StaticObstacle);
        }
        auto* box = o->AddComponent<platform::BoxCollider>();
        // Boxes are placed by their centre in map coordinates, which works because the cell object
        // itself is never moved.
        box->SetCenter(center);
        box->SetSize(size);
    };
    for (const Prop& p : b.city.props) {
        const Vector3 at = p.position;
        const float s = p.scale;
        float v = Hash01(at);
        switch (p.kind) {
            case PropKind::Lamp: {
                Vector3 f = Forward(p.yaw);
                MeshBatch& metal = b.batches.At(b.mats.metal, at.x, at.z);
                metal.AddCylinder(at, 0.09f, 6.2f, 6, Color::white(), 0.06f);
                // The arm reaches 1.5 m out at a height of 6 m. Boxes are placed by their middle,
                // hence the average of the pole point and armEnd below.
                Vector3 armEnd = at + f * 1.5f + Vector3(0, 6.0f, 0);
                metal.AddOrientedBox((at + Vector3(0, 6.0f, 0) + armEnd) * 0.5f, {0.08f, 0.08f, 1.5f}, p.yaw, Color::white());
                b.batches.At(b.mats.lampGlow, at.x, at.z)
                    .AddOrientedBox(armEnd - Vector3(0, 0.1f, 0) + f * 0.1f, {0.35f, 0.14f, 0.6f}, p.yaw, Color::white());
                // Only the pole blocks; the arm and lamp head hang well overhead.
                solid(at + Vector3(0, 3.0f, 0), {0.25f, 6.0f, 0.25f});
                break;
            }
            case PropKind::Tree: {
                b.batches.At(b.mats.bark, at.x, at.z).AddCylinder(at, 0.2f * s, 3.0f * s, 6, Color::white(), 0.14f * s);
                MeshBatch& leaf = b.batches.At(b.mats.foliage, at.x, at.z);
                leaf.AddSphere(at + Vector3(0, 3.9f * s, 0), Vector3(2.1f, 1.8f, 2.1f) * s, 8, Leaf(v));
                // A second, smaller clump set off centre. Using 1 - v gives it the opposite shade:
                // a dark lower crown gets a light upper one.
                leaf.AddSphere(at + Vector3(0.7f * s, 5.0f * s, -0.4f * s), Vector3(1.4f, 1.3f, 1.4f) * s, 7, Leaf(1 - v));
                // Trunk only, so the crown does not block anything.
                solid(at + Vector3(0, 1.5f * s, 0), {0.4f * s, 3.0f * s, 0.4f * s});
                break;
            }
            case PropKind::Pine: {
                // The trunk starts half a metre below the foot, so it still meets the ground on a
                // slope.
                b.batches.At(b.mats.bark, at.x, at.z).AddCylinder(at - Vector3(0, 0.5f, 0), 0.25f * s, 2.5f * s, 5, Color::white());
                MeshBatch& leaf = b.batches.At(b.mats.foliage, at.x, at.z);
                Color c = Color::Lerp(Color(0.12f, 0.28f, 0.14f), Color(0.2f, 0.36f, 0.18f), v);
                // A top radius of 0 makes these cones. At scale 1 the lower spans 1.2 to 5.4 m and
                // the upper starts at 3.8 m, so they overlap without a gap.
                leaf.AddCylinder(at + Vector3(0, 1.2f * s, 0), 2.3f * s, 4.2f * s, 7, c, 0.0f);
                leaf.AddCylinder(at + Vector3(0, 3.8f * s, 0), 1.6f * s, 3.6f * s, 7, c, 0.0f);
                solid(at + Vector3(0, 1.5f * s, 0), {0.5f * s, 3.0f * s, 0.5f * s});
                break;
            }
            case PropKind::Palm: {
                MeshBatch& bark = b.batches.At(b.mats.bark, at.x, at.z);
                Vector3 lean = Forward(p.yaw) * 0.18f * s;
                Vector3 pos = at;
                for (int i = 0; i < 4; ++i) {
                    // Each segment's top radius equals the next one's bottom radius (0.19 after
                    // the first), so the trunk tapers evenly.
                    bark.AddCylinder(pos, (0.22f - 0.03f * i) * s, 1.9f * s, 6, Color(0.9f, 0.85f, 0.8f), (0.19f - 0.03f * i) * s);
                    // The sideways step grows with i, which bends the trunk. At scale 1 the steps
                    // of 0.18, 0.36, 0.54 and 0.72 add up to 1.8 m, at a height of 7.6 m; pos ends
                    // there and becomes the root of the fronds.
                    pos += Vector3(0, 1.9f * s, 0) + lean * static_cast<float>(i + 1);
                }
                MeshBatch& leaf = b.batches.At(b.mats.foliage, at.x, at.z);
                for (int k = 0; k < 7; ++k) {
                    // Seven steps of 51.4 degrees make 359.8, nearly a full circle.
                    float yaw = p.yaw + k * 51.4f;
                    Vector3 f = Forward(yaw), side(f.z, 0, -f.x);
                    // The middle rises 0.3 and the tip drops 1.0 from the root, so the frond
                    // arches and droops.
                    Vector3 mid = pos + f * 1.6f * s + Vector3(0, 0.3f * s, 0), tip = pos + f * 3.4f * s - Vector3(0, 1.0f * s, 0);
                    Vector3 w = side * 0.45f * s;
                    Color c = Leaf(0.3f + 0.1f * (k % 3));
                    Vector3 n = Vector3::Cross(tip - pos, side).normalized();
                    // Keeps the first face's normal pointing up. The second quad reverses both the
                    // corner order and the normal, giving the frond an underside.
                    if (n.y < 0) n = n * -1;
                    leaf.AddQuad(pos, mid + w, tip, mid - w, n, c);
                    leaf.AddQuad(pos, mid - w, tip, mid + w, n * -1, c);
                }
                solid(at + Vector3(0, 3.0f * s, 0), {0.45f * s, 6.0f * s, 0.45f * s});
                break;
            }
            case PropKind::Bench: {
                Vector3 f = Forward(p.yaw);
                MeshBatch& wood = b.batches.At(b.mats.bark, at.x, at.z);
                wood.AddOrientedBox(at + Vector3(0, 0.45f, 0), {1.8f, 0.08f, 0.5f}, p.yaw, Color(1.3f, 1.2f, 1.1f));
                // The backrest sits behind the seat, so the bench faces along its yaw. Benches
                // ignore `scale` and get no collider.
                wood.AddOrientedBox(at + Vector3(0, 0.8f, 0) - f * 0.25f, {1.8f, 0.4f, 0.06f}, p.yaw, Color(1.3f, 1.2f, 1.1f));
                MeshBatch& metal = b.batches.At(b.mats.metal, at.x, at.z);
                Vector3 side(f.z, 0, -f.x);
                // The leg panels are 0.44 m high and the seat's underside is at 0.41 m, so they
                // run slightly into it.
                for (float k : {-0.8f, 0.8f})
                    metal.AddOrientedBox(at + side * k + Vector3(0, 0.22f, 0), {0.06f, 0.44f, 0.5f}, p.yaw, Color::white());
                break;
            }
            case PropKind::Bush:
                b.batches.At(b.mats.foliage, at.x, at.z)
                    .AddSphere(at + Vector3(0, 0.5f * s, 0), Vector3(1.3f, 0.9f, 1.2f) * s, 7, Leaf(v * 0.6f));
                break;
            case PropKind::Fountain: {
                MeshBatch& stone = b.batches.At(b.mats.concrete, at.x, at.z);
                stone.AddCylinder(at - Vector3(0, 0.1f, 0), 6.0f, 0.7f, 20, Color(0.92f, 0.9f, 0.86f));
                stone.AddCylinder(at, 1.0f, 2.4f, 10, Color(0.92f, 0.9f, 0.86f), 0.6f);
                stone.AddCylinder(at + Vector3(0, 2.4f, 0), 2.0f, 0.3f, 14, Color(0.92f, 0.9f, 0.86f));
                b.batches.At(b.mats.shallows, at.x, at.z)
                    .AddCylinder(at + Vector3(0, 0.55f, 0), 5.6f, 0.05f, 20, Color::white());
                // A square box as wide as the round basin, from the ground to 0.8 m; the column
                // and upper bowl rise above it.
                solid(at + Vector3(0, 0.4f, 0), {12.0f, 0.8f, 12.0f});
                break;
            }
            case PropKind::Rock:
                b.batches.At(b.mats.rock, at.x, at.z)
                    .AddSphere(at - Vector3(0, 0.25f * s, 0), Vector3(1.0f, 0.55f + 0.25f * v, 0.8f) * s, 6, Color::white());
                solid(at + Vector3(0, 0.3f * s, 0), Vector3(1.6f, 0.9f, 1.3f) * s);
                break;
        }
    }
}

}  // namespace content::city
