#pragma once

#include <array>
#include <cmath>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Bounds.h"

namespace platform {

// A plane n . p + d = 0 with n pointing into the visible side.
struct FrustumPlane {
    Vector3 n;
    float d;
};

using Frustum = std::array<FrustumPlane, 6>;

// The six planes of a view-projection matrix (column-vector convention), normals inwards:
// left, right, bottom, top, near, far.
inline Frustum FrustumPlanes(const Matrix4x4& m) {
    Frustum p;
    auto row = [&](int r) { return std::array<float, 4>{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
    auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto make = [](const std::array<float, 4>& a, const std::array<float, 4>& b, float s) {
        FrustumPlane pl{{a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]}, a[3] + s * b[3]};
        float len = pl.n.magnitude();
        if (len > 1e-9f) {
            pl.n /= len;
            pl.d /= len;
        }
        return pl;
    };
    p[0] = make(r3, r0, 1);
    p[1] = make(r3, r0, -1);
    p[2] = make(r3, r1, 1);
    p[3] = make(r3, r1, -1);
    p[4] = make(r3, r2, 1);
    p[5] = make(r3, r2, -1);
    return p;
}

// False only when the box lies wholly outside one plane; a box near a corner of the
// frustum may pass without being seen, which costs a draw, never a missing one.
inline bool BoxVisible(const Frustum& planes, const Bounds& b) {
    for (const FrustumPlane& p : planes) {
        float r =
            std::fabs(p.n.x) * b.extents.x + std::fabs(p.n.y) * b.extents.y + std::fabs(p.n.z) * b.extents.z;
        if (Vector3::Dot(p.n, b.center) + p.d < -r) return false;
    }
    return true;
}

}  // namespace platform
