/*
 * Collects coloured, textured shapes into one growing vertex and index list, so that many pieces
 * can be drawn as a single mesh. Vertices are stored in four parallel arrays that must stay equal
 * in length, and triangles refer to them by position. Flat shapes are mostly reduced to quads,
 * whose winding is derived from the normal the caller passes, while copied meshes and spheres
 * write their indices directly. Build hands the collected arrays to a new mesh.
 */
#include "content/city/MeshBatch.h"

#include <cmath>

namespace content::city {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

// Appends to all four arrays at once, which keeps them aligned; the returned position is what the
// index list must use. Adding to one array elsewhere would shift the attributes of later vertices.
int MeshBatch::Vertex(const Vector3& p, const Vector3& n, const Vector2& uv, const Color& c) {
    vertices_.push_back(p);
    normals_.push_back(n);
    uvs_.push_back(uv);
    colors_.push_back(c);
    return static_cast<int>(vertices_.size() - 1);
}

// Corners must go round the outline, in either direction, because the quad is split along a-c.
// Each quad gets its own four vertices, so neighbours can differ in normal, colour and texture
// coordinates and edges stay hard.
void MeshBatch::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& normal,
                        const Vector2& uva, const Vector2& uvb, const Vector2& uvc, const Vector2& uvd,
                        const Color& color) {
    int ia = Vertex(a, normal, uva, color), ib = Vertex(b, normal, uvb, color);
    int ic = Vertex(c, normal, uvc, color), id = Vertex(d, normal, uvd, color);
    // Front faces wind clockwise, which makes Cross(b - a, c - a) point out of the front.
    bool keep = Vector3::Dot(Vector3::Cross(b - a, c - a), normal) >= 0;
    // Example: a (0,0,0), b (0,0,1), c (1,0,1) with normal up gives a cross product of (0,1,0), so
    // the order is kept. Listed the other way round it gives (0,-1,0) and both triangles are
    // reversed.
    if (keep) indices_.insert(indices_.end(), {ia, ib, ic, ia, ic, id});
    else indices_.insert(indices_.end(), {ia, ic, ib, ia, id, ic});
}

// Stretches the texture once over the quad, whatever its size.
void MeshBatch::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& normal,
                        const Color& color) {
    AddQuad(a, b, c, d, normal, {0, 0}, {1, 0}, {1, 1}, {0, 1}, color);
}

// `faces` is a bit mask: 1 is -x, 2 is +x, 4 is the bottom, 8 is the top, 16 is -z and 32 is +z.
// So 63 - 4 omits only the bottom. `lo` must be the smaller corner on every axis, since the
// normals are fixed. `s` is the size of one texture repeat, horizontal then vertical, and must not
// be zero.
void MeshBatch::AddBox(const Vector3& lo, const Vector3& hi, const Color& color, int faces, Vector2 s) {
    float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    float w = (x1 - x0) / s.x, dz = (z1 - z0) / s.x, h = (y1 - y0) / s.y;
    if (faces & 16)
        AddQuad({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, -1}, {0, 0}, {w, 0}, {w, h}, {0, h}, color);
    if (faces & 32)
        AddQuad({x1, y0, z1}, {x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, {0, 0, 1}, {0, 0}, {w, 0}, {w, h}, {0, h}, color);
    if (faces & 1)
        AddQuad({x0, y0, z1}, {x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {-1, 0, 0}, {0, 0}, {dz, 0}, {dz, h}, {0, h}, color);
    if (faces & 2)
        AddQuad({x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}, {1, 0, 0}, {0, 0}, {dz, 0}, {dz, h}, {0, h}, color);
    float tu = (x1 - x0) / s.x, tv = (z1 - z0) / s.x;
    // The top is textured from map coordinates, so adjoining boxes continue one pattern: with s.x
    // = 2, a box from x = 10 to 14 runs from u = 5 to 7, and its neighbour starts at 7. Side faces
    // start at 0 on each box.
    if (faces & 8)
        AddQuad({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, {0, 1, 0}, {x0 / s.x, z0 / s.x},
                {x0 / s.x + tu, z0 / s.x}, {x0 / s.x + tu, z0 / s.x + tv}, {x0 / s.x, z0 / s.x + tv}, color);
    if (faces & 4)
        AddQuad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0}, {0, 0}, {tu, 0}, {tu, tv}, {0, tv}, color);
}

// `c` is the box's centre and `size` its full extents. Yaw 90 turns the box's own z axis to +x and
// its x axis to -z.
void MeshBatch::AddOrientedBox(const Vector3& c, const Vector3& size, float yawDeg, const Color& color) {
    float r = yawDeg * 0.0174532925f, cs = std::cos(r), sn = std::sin(r);
    Vector3 ax(cs, 0, -sn), az(sn, 0, cs), ay(0, 1, 0);
    Vector3 hx = ax * (size.x * 0.5f), hy = ay * (size.y * 0.5f), hz = az * (size.z * 0.5f);
    auto P = [&](float sx, float sy, float sz) { return c + hx * sx + hy * sy + hz * sz; };
    AddQuad(P(-1, -1, -1), P(1, -1, -1), P(1, 1, -1), P(-1, 1, -1), az * -1, color);
    AddQuad(P(1, -1, 1), P(-1, -1, 1), P(-1, 1, 1), P(1, 1, 1), az, color);
    AddQuad(P(-1, -1, 1), P(-1, -1, -1), P(-1, 1, -1), P(-1, 1, 1), ax * -1, color);
    AddQuad(P(1, -1, -1), P(1, -1, 1), P(1, 1, 1), P(1, 1, -1), ax, color);
    AddQuad(P(-1, 1, -1), P(1, 1, -1), P(1, 1, 1), P(-1, 1, 1), ay, color);
    AddQuad(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), ay * -1, color);
}

// Bakes the transform into copied vertices. Triangles keep the source winding, without the check
// AddQuad makes, so `m` must not mirror. Missing normals become up and missing texture coordinates
// (0, 0).
void MeshBatch::AddMesh(const platform::Mesh& mesh, const platform::Matrix4x4& m, const Color& color) {
    // Must be read before the loop appends, as the source indices count from zero.
    int base = static_cast<int>(vertices_.size());
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    for (size_t i = 0; i < v.size(); ++i) {
        Vector3 nn = i < n.size() ? m.MultiplyVector(n[i]).normalized() : Vector3::up();
        Vertex(m.MultiplyPoint3x4(v[i]), nn, i < uv.size() ? uv[i] : Vector2{0, 0}, color);
    }
    for (int idx : mesh.triangles()) indices_.push_back(base + idx);
}

void MeshBatch::AddCylinder(const Vector3& base, float radius, float height, int sides, const Color& color,
                            float topRadius) {
    // A negative top radius means a straight cylinder; zero makes a cone. The underside is left
    // open.
    if (topRadius < 0) topRadius = radius;
    const float tau = 6.2831853f;
    for (int i = 0; i < sides; ++i) {
        float a0 = tau * i / sides, a1 = tau * (i + 1) / sides;
        Vector3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        Vector3 p0 = base + d0 * radius, p1 = base + d1 * radius;
        Vector3 q0 = base + d0 * topRadius + Vector3(0, height, 0), q1 = base + d1 * topRadius + Vector3(0, height, 0);
        // Tilts the side normal to suit the taper: radius 2 narrowing to 1 over 4 m gives 0.25 up
        // per unit outward. `height` must not be zero.
        float slope = (radius - topRadius) / height;
        Vector3 n = (((d0 + d1) * 0.5f).normalized() + Vector3(0, slope, 0)).normalized();
        AddQuad(p0, p1, q1, q0, n, color);
        // The lid is a fan of triangles with its own vertices, because the side's vertices already
        // carry the side normal. A cone's tip needs none.
        if (topRadius > 0.001f) {
            Vector3 top = base + Vector3(0, height, 0);
            int a = Vertex(top, {0, 1, 0}, {0, 0}, color), b = Vertex(q0, {0, 1, 0}, {0, 0}, color);
            int c = Vertex(q1, {0, 1, 0}, {0, 0}, color);
            bool keep = Vector3::Dot(Vector3::Cross(q0 - top, q1 - top), Vector3::up()) >= 0;
            if (keep) indices_.insert(indices_.end(), {a, b, c});
            else indices_.insert(indices_.end(), {a, c, b});
        }
    }
}

// `r` holds one radius per axis, so this also makes ellipsoids. Rings run from the +y pole down,
// and each repeats its first point at the end so that u can reach 1 at the seam.
void MeshBatch::AddSphere(const Vector3& c, const Vector3& r, int sides, const Color& color) {
    int rings = sides / 2 + 1;
    const float pi = 3.14159265f;
    int base = static_cast<int>(vertices_.size());
    for (int j = 0; j <= rings; ++j) {
        float phi = pi * j / rings;
        for (int i = 0; i <= sides; ++i) {
            float th = 2 * pi * i / sides;
            Vector3 d(std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th));
            Vertex(c + Vector3(d.x * r.x, d.y * r.y, d.z * r.z), d, {static_cast<float>(i) / sides, static_cast<float>(j) / rings},
                   color);
        }
    }
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < sides; ++i) {
            // Rows are sides + 1 vertices long. With 8 sides, ring 1 starts at base + 9, and the
            // points below it at base + 18.
            int a = base + j * (sides + 1) + i, b = a + 1, d = a + sides + 1, e = d + 1;
            // Outward faces: check the winding on the first quad's geometry.
            Vector3 pa = vertices_[static_cast<size_t>(a)], pb = vertices_[static_cast<size_t>(b)],
                    pe = vertices_[static_cast<size_t>(e)];
            Vector3 out = (pa + pb + pe) / 3.0f - c;
            bool keep = Vector3::Dot(Vector3::Cross(pb - pa, pe - pa), out) >= 0;
            if (keep) indices_.insert(indices_.end(), {a, b, e, a, e, d});
            else indices_.insert(indices_.end(), {a, e, b, a, d, e});
        }
}

// `lo.y` is the eaves and `hi.y` the ridge, which runs midway along the chosen axis. The underside
// is left open.
void MeshBatch::AddGable(const Vector3& lo, const Vector3& hi, bool alongX, const Color& color) {
    float ym = hi.y;
    float y0 = lo.y;
    if (alongX) {
        float zm = (lo.z + hi.z) * 0.5f;
        // Swapping run and rise gives the perpendicular: a half depth of 4 and a rise of 3 make
        // the normal (0, 0.8, -0.6).
        Vector3 ns = Vector3(0, hi.z - zm, -(ym - y0)).normalized(), nn = Vector3(0, hi.z - zm, ym - y0).normalized();
        AddQuad({lo.x, y0, lo.z}, {hi.x, y0, lo.z}, {hi.x, ym, zm}, {lo.x, ym, zm}, ns, color);
        AddQuad({hi.x, y0, hi.z}, {lo.x, y0, hi.z}, {lo.x, ym, zm}, {hi.x, ym, zm}, nn, color);
        for (float x : {lo.x, hi.x}) {
            // Exact comparison works here because `x` is a copy of one of the two values.
            Vector3 n(x == lo.x ? -1.0f : 1.0f, 0, 0);
            int a = Vertex({x, y0, lo.z}, n, {0, 0}, color), b = Vertex({x, y0, hi.z}, n, {1, 0}, color);
            int c = Vertex({x, ym, zm}, n, {0.5f, 1}, color);
            // Both ends list their corners in the same order but face opposite ways, so one of
            // them must be reversed.
            bool keep = Vector3::Dot(Vector3::Cross(Vector3(x, y0, hi.z) - Vector3(x, y0, lo.z),
                                                    Vector3(x, ym, zm) - Vector3(x, y0, lo.z)),
                                     n) >= 0;
            if (keep) indices_.insert(indices_.end(), {a, b, c});
            else indices_.insert(indices_.end(), {a, c, b});
        }
    } else {
        // Same construction with x and z exchanged.
        float xm = (lo.x + hi.x) * 0.5f;
        Vector3 nw = Vector3(-(ym - y0), hi.x - xm, 0).normalized(), ne = Vector3(ym - y0, hi.x - xm, 0).normalized();
        AddQuad({lo.x, y0, hi.z}, {lo.x, y0, lo.z}, {xm, ym, lo.z}, {xm, ym, hi.z}, nw, color);
        AddQuad({hi.x, y0, lo.z}, {hi.x, y0, hi.z}, {xm, ym, hi.z}, {xm, ym, lo.z}, ne, color);
        for (float z : {lo.z, hi.z}) {
            Vector3 n(0, 0, z == lo.z ? -1.0f : 1.0f);
            int a = Vertex({lo.x, y0, z}, n, {0, 0}, color), b = Vertex({hi.x, y0, z}, n, {1, 0}, color);
            int c = Vertex({xm, ym, z}, n, {0.5f, 1}, color);
            bool keep = Vector3::Dot(Vector3::Cross(Vector3(hi.x, y0, z) - Vector3(lo.x, y0, z),
                                                    Vector3(xm, ym, z) - Vector3(lo.x, y0, z)),
                                     n) >= 0;
            if (keep) indices_.insert(indices_.end(), {a, b, c});
            else indices_.insert(indices_.end(), {a, c, b});
        }
    }
}

// Leaves the batch unchanged, so its arrays can still be read or extended afterwards; each call
// makes a separate mesh.
std::shared_ptr<platform::Mesh> MeshBatch::Build(const std::string& name) const {
    auto m = std::make_shared<platform::Mesh>(name);
    m->SetVertices(vertices_);
    m->SetNormals(normals_);
    m->SetUVs(uvs_);
    m->SetColors(colors_);
    m->SetTriangles(indices_, 0);
    return m;
}

}  // namespace content::city
