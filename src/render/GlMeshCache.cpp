/*
 * Copies meshes into GL buffers and keeps the copies by mesh id. Get uploads when the stored
 * version differs from the mesh's and stamps the entry with the frame number; Collect uses that
 * stamp and the weak owner to decide what to free. Both must be given frame numbers from the same
 * counter, and the GL context must be current wherever buffers are made or freed.
 */
#include "render/GlMeshCache.h"

#include <epoxy/gl.h>

#include "platform/render/Mesh.h"

namespace platform {

GlMeshCache::~GlMeshCache() {
    for (auto& [id, e] : entries_) Free(e);
}

void GlMeshCache::Free(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ebo) glDeleteBuffers(1, &e.ebo);
    e.vao = e.vbo = e.ebo = 0;
}

const GlMeshCache::Entry* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh, int frame) {
    // An empty mesh leaves before its entry is created or stamped, so a copy from when it had
    // vertices ages out in Collect.
    if (!mesh || mesh->vertexCount() == 0) return nullptr;
    Entry& e = entries_[mesh->id()];
    // The vao test catches a new entry, whose version of 0 could match the mesh's own.
    if (e.version != mesh->version() || !e.vao) {
        e.owner = mesh;
        Upload(e, *mesh);
        e.version = mesh->version();
    }
    e.lastUsedFrame = frame;
    return e.submeshes.empty() ? nullptr : &e;
}

void GlMeshCache::Upload(Entry& e, const Mesh& m) {
    const auto& v = m.vertices();
    const auto& n = m.normals();
    const auto& uv = m.uv();
    const auto& c = m.colors();
    const size_t count = v.size();
    std::vector<float> data;
    data.reserve(count * 12);
    for (size_t i = 0; i < count; ++i) {
        // Missing normals, uvs or colours get defaults, so each vertex still fills the twelve
        // floats the layout below expects.
        Vector3 nn = i < n.size() ? n[i] : Vector3(0, 1, 0);
        Vector2 t = i < uv.size() ? uv[i] : Vector2(0, 0);
        Color col = i < c.size() ? c[i] : Color::white();
        data.insert(data.end(), {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, t.x, t.y, col.r, col.g, col.b, col.a});
    }
    std::vector<uint32_t> indices;
    e.submeshes.clear();
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& tri = m.GetTriangles(s);
        Range r;
        // Offsets count indices, not bytes: sub-meshes of 6 and 3 indices give the ranges (0, 6)
        // and (6, 3).
        r.first = static_cast<uint32_t>(indices.size());
        for (size_t i = 0; i + 2 < tri.size(); i += 3) {
            int a = tri[i], b = tri[i + 1], d = tri[i + 2];
            // Out-of-range indices drop their triangle rather than read past the buffer.
            if (a < 0 || b < 0 || d < 0 || static_cast<size_t>(a) >= count || static_cast<size_t>(b) >= count ||
                static_cast<size_t>(d) >= count)
                continue;
            indices.insert(indices.end(), {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(d)});
        }
        r.count = static_cast<uint32_t>(indices.size()) - r.first;
        // Added even when no triangle was kept, so a range's position still equals its sub-mesh
        // number.
        e.submeshes.push_back(r);
    }
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ebo);
    }
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be bound first; drawing then needs the
    // vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // 48 bytes per vertex, with the attributes at byte offsets 0, 12, 24 and 32 in the order data
    // was filled.
    const GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);
}

// An entry last used in frame 100 survives frame 700 and goes in frame 701, provided its mesh is
// still alive.
void GlMeshCache::Collect(int frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // 600 frames (10 s at 60 fps) unused: a mesh that went away or is no longer drawn.
        if (it->second.owner.expired() || frame - it->second.lastUsedFrame > 600) {
            // Entry has no destructor that releases GL names, so they must be freed before the
            // erase.
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
