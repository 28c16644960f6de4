/*
 * Generates the meshes of the built-in shapes in code and attaches them to scene objects. Each
 * generator feeds points, normals and uvs to a Builder, whose Tri settles the winding, and Finish
 * turns the collected arrays into a Mesh. Sphere and capsule only describe a half outline and
 * leave the turning around y to Revolve. Build makes a new mesh on every call, while Get keeps the
 * first one per type and CreateObject draws with that shared mesh.
 */
#include "platform/render/Primitives.h"

#include <array>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

// Collects vertices and orients every triangle so that it is clockwise seen from the side its
// normals point to; generators then never have to get the winding right by hand.
struct Builder {
    // v, n and uv run in parallel, one entry per vertex; tri holds indices into them, three per
    // triangle.
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tri;

    int Add(Vector3 p, Vector3 normal, Vector2 t) {
        v.push_back(p);
        n.push_back(normal.normalized());
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    void Tri(int a, int b, int c) {
        Vector3 f = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        // The limit is above zero because sin(pi) in float is not exactly 0, so the top pole's
        // points lie a tiny distance apart.
        if (f.sqrMagnitude() < 1e-14f) return;  // degenerate (a pole)
        Vector3 avg = n[a] + n[b] + n[c];
        // The cross product must point the same way as the summed normals; swapping two corners
        // reverses it. The normals therefore have to be right before Tri is called.
        if (Vector3::Dot(f, avg) < 0) std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    }
    // Corners must go around the edge, since the split runs along a-c. At a pole one half
    // collapses and is dropped, and the other still closes the surface.
    void Quad(int a, int b, int c, int d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // Flat face from four corners in order around it.
    void Face(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 normal) {
        int a = Add(p0, normal, {0, 0}), b = Add(p1, normal, {1, 0}), c = Add(p2, normal, {1, 1}),
            d = Add(p3, normal, {0, 1});
        Quad(a, b, c, d);
    }
    // Moves the arrays out, so a builder can be finished only once.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_shared<Mesh>(name);
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(tri));
        return m;
    }
};

// Corners are not shared between faces, as each face needs its own normal: 6 x 4 = 24 vertices, 12
// triangles.
std::shared_ptr<Mesh> MakeBox() {
    Builder b;
    const float h = 0.5f;
    // +x, -x, +y, -y, +z, -z faces.
    b.Face({h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
    b.Face({-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
    b.Face({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
    b.Face({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
    b.Face({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    b.Face({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
    return b.Finish("Box");
}

std::shared_ptr<Mesh> MakeWedge() {
    Builder b;
    const float h = 0.5f;
    b.Face({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});  // bottom
    b.Face({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});      // back wall
    // The ramp climbs along (0, 1, 1), so (0, 1, -1) is perpendicular to it and points up and out.
    Vector3 slope = Vector3(0, 1, -1).normalized();
    b.Face({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, slope);
    // Both sides list their corners in the same order; their normals are opposite, so Tri flips
    // one of them.
    for (float x : {-h, h}) {
        Vector3 nx(x > 0 ? 1.0f : -1.0f, 0, 0);
        int p0 = b.Add({x, -h, -h}, nx, {0, 0}), p1 = b.Add({x, -h, h}, nx, {1, 0}), p2 = b.Add({x, h, h}, nx, {1, 1});
        b.Tri(p0, p1, p2);
    }
    return b.Finish("Wedge");
}

std::shared_ptr<Mesh> MakePlane(int subdiv) {
    Builder b;
    subdiv = std::max(1, subdiv);
    for (int j = 0; j <= subdiv; ++j)
        for (int i = 0; i <= subdiv; ++i) {
            float u = static_cast<float>(i) / subdiv, w = static_cast<float>(j) / subdiv;
            b.Add({(u - 0.5f) * 10, 0, (w - 0.5f) * 10}, {0, 1, 0}, {u, w});
        }
    for (int j = 0; j < subdiv; ++j)
        for (int i = 0; i < subdiv; ++i) {
            // A row has subdiv + 1 vertices. With subdiv 10 the first cell is 0, 1, 12, 11.
            int a = j * (subdiv + 1) + i;
            b.Quad(a, a + 1, a + subdiv + 2, a + subdiv + 1);
        }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> MakeQuad() {
    Builder b;
    b.Face({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return b.Finish("Quad");
}

// Surface of revolution around y from a profile of (radius, y, normal radial part, normal y).
std::shared_ptr<Mesh> Revolve(const char* name, const std::vector<std::array<float, 4>>& profile, int segments) {
    Builder b;
    segments = std::max(3, segments);
    const int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r) {
        auto [rad, y, nr, ny] = profile[static_cast<size_t>(r)];
        // The last column repeats the first one's position but has u = 1, so the texture does not
        // run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * Mathf::PI * s / segments;
            float c = std::cos(a), sn = std::sin(a);
            // The v coordinate divides by rows - 1, so a profile needs at least two rows.
            b.Add({c * rad, y, sn * rad}, {c * nr, ny, sn * nr},
                  {static_cast<float>(s) / segments, static_cast<float>(r) / (rows - 1)});
        }
    }
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            int a = r * (segments + 1) + s;
            b.Quad(a, a + 1, a + segments + 2, a + segments + 1);
        }
    return b.Finish(name);
}

std::shared_ptr<Mesh> MakeSphere(int segments) {
    segments = std::max(3, segments);
    // 20 segments give 13, rounded down to 12 rings; i = 6 is then the equator.
    int rings = std::max(2, segments * 2 / 3) / 2 * 2;  // even, so there is an equator ring
    std::vector<std::array<float, 4>> p;
    for (int i = 0; i <= rings; ++i) {
        float t = Mathf::PI * i / rings;  // 0 at the bottom pole
        float ny = -std::cos(t), nr = std::sin(t);
        p.push_back({0.5f * nr, 0.5f * ny, nr, ny});
    }
    return Revolve("Sphere", p, segments);
}

std::shared_ptr<Mesh> MakeCapsule(int segments) {
    segments = std::max(3, segments);
    int cap = std::max(2, segments / 4);
    std::vector<std::array<float, 4>> p;
    for (int i = 0; i <= cap; ++i) {  // lower hemisphere
        float t = 0.5f * Mathf::PI * i / cap;
        float ny = -std::cos(t), nr = std::sin(t);
        p.push_back({0.5f * nr, -0.5f + 0.5f * ny, nr, ny});
    }
    // This starts at the equator again, at y 0.5 instead of -0.5. The quads between the two
    // equator rows form the straight side, so it needs no code of its own. 16 segments give cap 4
    // and 10 rows.
    for (int i = 0; i <= cap; ++i) {  // upper hemisphere
        float t = 0.5f * Mathf::PI + 0.5f * Mathf::PI * i / cap;
        float ny = -std::cos(t), nr = std::sin(t);
        p.push_back({0.5f * nr, 0.5f + 0.5f * ny, nr, ny});
    }
    return Revolve("Capsule", p, segments);
}

std::shared_ptr<Mesh> MakeCylinder(int segments) {
    segments = std::max(3, segments);
    Builder b;
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * Mathf::PI * s / segments, c = std::cos(a), sn = std::sin(a);
        float u = static_cast<float>(s) / segments;
        b.Add({c * 0.5f, -1, sn * 0.5f}, {c, 0, sn}, {u, 0});
        b.Add({c * 0.5f, 1, sn * 0.5f}, {c, 0, sn}, {u, 1});
    }
    // Even indices are the bottom rim and odd ones the top, so the first quad is 0, 2, 3, 1.
    for (int s = 0; s < segments; ++s) b.Quad(2 * s, 2 * s + 2, 2 * s + 3, 2 * s + 1);
    // The caps repeat the rim points because their normals point along y, not outwards.
    for (float y : {-1.0f, 1.0f}) {
        Vector3 ny(0, y, 0);
        int centre = b.Add({0, y, 0}, ny, {0.5f, 0.5f});
        int first = static_cast<int>(b.v.size());
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * Mathf::PI * s / segments, c = std::cos(a), sn = std::sin(a);
            b.Add({c * 0.5f, y, sn * 0.5f}, ny, {0.5f + c * 0.5f, 0.5f + sn * 0.5f});
        }
        for (int s = 0; s < segments; ++s) b.Tri(centre, first + s, first + s + 1);
    }
    return b.Finish("Cylinder");
}

}  // namespace

// Zero or negative segments select the default for the type; box, quad and wedge ignore the value.
std::shared_ptr<Mesh> Primitives::Build(PrimitiveType type, int segments) {
    switch (type) {
        case PrimitiveType::Box: return MakeBox();
        case PrimitiveType::Cylinder: return MakeCylinder(segments > 0 ? segments : 20);
        case PrimitiveType::Capsule: return MakeCapsule(segments > 0 ? segments : 16);
        case PrimitiveType::Sphere: return MakeSphere(segments > 0 ? segments : 20);
        case PrimitiveType::Plane: return MakePlane(segments > 0 ? segments : 10);
        case PrimitiveType::Quad: return MakeQuad();
        case PrimitiveType::Wedge: return MakeWedge();
    }
    return MakeBox();
}

std::shared_ptr<Mesh> Primitives::Get(PrimitiveType type) {
    static std::array<std::shared_ptr<Mesh>, 7> cache;
    // The enum value is the slot number, so a new PrimitiveType needs a larger array.
    auto& slot = cache[static_cast<size_t>(type)];
    if (!slot) slot = Build(type);
    return slot;
}

SceneObject& Primitives::CreateObject(Scene& scene, PrimitiveType type, std::string name,
                                      std::shared_ptr<Material> material, Transform* parent) {
    SceneObject& o = scene.CreateObject(std::move(name), parent);
    o.AddComponent<MeshFilter>(Get(type));
    o.AddComponent<MeshRenderer>(material ? std::move(material) : Material::Default());
    return o;
}

}  // namespace platform
