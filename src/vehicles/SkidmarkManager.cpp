/*
 * Draws tyre marks as strips of quads in one shared mesh. AddSkidMark stores points in a fixed
 * ring of slots, linking each to the previous one through the index the caller passes back, and
 * flags the mesh as stale. The rebuild waits for LateUpdate or a call to mesh(), so several marks
 * in a frame cost one rebuild.
 */
#include "vehicles/SkidmarkManager.h"

#include <algorithm>

#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

using platform::Vector3;

void SkidmarkManager::Awake() {
    marks_.assign(MaxMarks, Mark{});
    mesh_ = std::make_shared<platform::Mesh>("Skidmarks");
    auto* filter = gameObject().GetComponent<platform::MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<platform::MeshFilter>();
    filter->SetMesh(mesh_);
    if (!gameObject().GetComponent<platform::MeshRenderer>()) {
        auto m = std::make_shared<platform::Material>("Skidmark", platform::Color(0.05f, 0.05f, 0.05f, 1));
        m->shader = "Transparent";
        auto* r = gameObject().AddComponent<platform::MeshRenderer>(m);
        r->castShadows = false;
    }
}

int SkidmarkManager::AddSkidMark(const Vector3& position, const Vector3& normal, float intensity, int lastIndex) {
    if (marks_.empty()) Awake();
    intensity = std::clamp(intensity, 0.0f, 1.0f);
    Vector3 n = normal.sqrMagnitude() > 1e-8f ? normal.normalized() : Vector3::up();
    // An index outside the ring, such as -1, starts a new strip, as does a slot with serial 0,
    // which marks it as unused.
    Mark* last = lastIndex >= 0 && lastIndex < MaxMarks ? &marks_[static_cast<size_t>(lastIndex)] : nullptr;
    if (last && last->serial == 0) last = nullptr;
    // Too short a step uses no slot; the caller gets its old index back and the strip continues
    // from there.
    if (last && Vector3::Distance(last->pos, position) < MinDistance) return lastIndex;

    int index = next_;
    // Once the ring is full, the oldest mark is overwritten: with 4 slots the indexes run 0, 1, 2,
    // 3, 0.
    next_ = (next_ + 1) % MaxMarks;
    count_ = std::min(count_ + 1, MaxMarks);
    Mark& m = marks_[static_cast<size_t>(index)];
    // A strip whose last mark was just overwritten by this one starts afresh.
    if (last == &m) last = nullptr;
    m = Mark{};
    m.pos = position + n * GroundOffset;
    m.normal = n;
    m.intensity = intensity;
    m.serial = ++serial_;
    if (last) {
        Vector3 dir = m.pos - last->pos;
        // Perpendicular to both travel and ground normal, so the strip lies flat; a markWidth of
        // 0.4 puts each edge 0.2 from the centre.
        Vector3 side = Vector3::Cross(dir, n).normalized() * (markWidth * 0.5f);
        m.left = m.pos + side;
        m.right = m.pos - side;
        m.hasSide = true;
        m.last = lastIndex;
        if (!last->hasSide) {
            // The strip's first mark takes its sides from the first step.
            last->left = last->pos + side;
            last->right = last->pos - side;
            last->hasSide = true;
        }
    }
    dirty_ = true;
    return index;
}

void SkidmarkManager::Rebuild() {
    std::vector<Vector3> v, n;
    std::vector<platform::Vector2> uv;
    std::vector<platform::Color> c;
    std::vector<int> tri;
    for (const Mark& m : marks_) {
        // A strip's first mark has no predecessor, so it adds no quad itself and only serves as
        // the near end of the next.
        if (m.serial == 0 || m.last < 0) continue;
        const Mark& p = marks_[static_cast<size_t>(m.last)];
        // Skip joins to a slot that has since been reused by a later mark.
        if (p.serial == 0 || p.serial >= m.serial) continue;
        int base = static_cast<int>(v.size());
        v.insert(v.end(), {p.left, p.right, m.left, m.right});
        n.insert(n.end(), {p.normal, p.normal, m.normal, m.normal});
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        c.insert(c.end(), {platform::Color(1, 1, 1, p.intensity), platform::Color(1, 1, 1, p.intensity),
                           platform::Color(1, 1, 1, m.intensity), platform::Color(1, 1, 1, m.intensity)});
        // Facing along the ground normal.
        bool keep = Vector3::Dot(Vector3::Cross(p.right - p.left, m.left - p.left), m.normal) >= 0;
        // Corners are 0 and 1 at the older mark, 2 and 3 at the newer; the other branch reverses
        // both triangles.
        if (keep) tri.insert(tri.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
        else tri.insert(tri.end(), {base, base + 2, base + 1, base + 2, base + 3, base + 1});
    }
    mesh_->Clear();
    mesh_->SetVertices(std::move(v));
    mesh_->SetNormals(std::move(n));
    mesh_->SetUVs(std::move(uv));
    mesh_->SetColors(std::move(c));
    mesh_->SetTriangles(std::move(tri));
    dirty_ = false;
}

void SkidmarkManager::LateUpdate() {
    if (dirty_) Rebuild();
}

// Brings the mesh up to date at once, even before Awake or LateUpdate has run.
const platform::Mesh& SkidmarkManager::mesh() {
    if (marks_.empty()) Awake();
    if (dirty_) Rebuild();
    return *mesh_;
}
