#pragma once

#include <memory>
#include <string>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

class Scene;
class SceneObject;
class Transform;

enum class PrimitiveType { Box, Cylinder, Capsule, Sphere, Plane, Quad, Wedge };

// Unit meshes with normals and uvs, shared (one instance each, so renderers using them batch
// well; MeshFilter::mesh() copies before editing). Sizes in metres:
//   Box      1 x 1 x 1, centred
//   Sphere   diameter 1, centred
//   Cylinder diameter 1, height 2 (y -1..1)
//   Capsule  diameter 1, height 2 overall (y -1..1)
//   Plane    10 x 10 on y = 0, facing up (uv 0..1 across it)
//   Quad     1 x 1 in the xy plane, facing -z
//   Wedge    1 x 1 x 1 ramp: bottom at y -0.5, high back wall at z +0.5, slope rising towards +z
class Primitives {
public:
    static std::shared_ptr<Mesh> Get(PrimitiveType type);
    static std::shared_ptr<Mesh> Box() { return Get(PrimitiveType::Box); }
    static std::shared_ptr<Mesh> Cylinder() { return Get(PrimitiveType::Cylinder); }
    static std::shared_ptr<Mesh> Capsule() { return Get(PrimitiveType::Capsule); }
    static std::shared_ptr<Mesh> Sphere() { return Get(PrimitiveType::Sphere); }
    static std::shared_ptr<Mesh> Plane() { return Get(PrimitiveType::Plane); }
    static std::shared_ptr<Mesh> Quad() { return Get(PrimitiveType::Quad); }
    static std::shared_ptr<Mesh> Wedge() { return Get(PrimitiveType::Wedge); }

    // A fresh mesh of the given kind with a chosen number of segments around (cylinder,
    // capsule, sphere; at least 3) or subdivisions (plane).
    static std::shared_ptr<Mesh> Build(PrimitiveType type, int segments = 0);

    // An object with a MeshFilter and a MeshRenderer drawing the primitive (the default
    // material when none is given). Colliders are the caller's business.
    static SceneObject& CreateObject(Scene& scene, PrimitiveType type, std::string name,
                                     std::shared_ptr<Material> material = nullptr, Transform* parent = nullptr);
};

}  // namespace platform
