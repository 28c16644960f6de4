#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class Mesh;

// GPU copies of meshes: one vertex array per mesh (position, normal, uv, colour interleaved)
// with one index range per sub-mesh. Refreshed when the mesh's version moves; dropped once
// the mesh itself is gone.
class GlMeshCache {
public:
    struct Range {
        uint32_t first = 0;  // index offset
        uint32_t count = 0;
    };
    struct Entry {
        unsigned vao = 0, vbo = 0, ebo = 0;
        uint64_t version = 0;
        std::vector<Range> submeshes;
        std::weak_ptr<Mesh> owner;
        int lastUsedFrame = 0;
    };

    GlMeshCache() = default;
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;
    ~GlMeshCache();

    // Uploaded (or refreshed) entry for the mesh; null for a mesh with nothing to draw.
    const Entry* Get(const std::shared_ptr<Mesh>& mesh, int frame);
    // Frees entries whose mesh is gone or that were not drawn for a while.
    void Collect(int frame);
    size_t size() const { return entries_.size(); }

    // Vertex attribute slots, shared with the shaders.
    static constexpr unsigned kPosition = 0, kNormal = 1, kUv = 2, kColor = 3;

private:
    void Upload(Entry& e, const Mesh& m);
    static void Free(Entry& e);
    std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace platform
