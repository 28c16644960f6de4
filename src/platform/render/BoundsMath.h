#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/physics/Bounds.h"

namespace platform {

// World box around a local box moved by an affine matrix (the renderer's culling volume).
inline Bounds TransformBounds(const Bounds& b, const Matrix4x4& m) {
    Bounds r;
    r.center = m.MultiplyPoint3x4(b.center);
    for (int row = 0; row < 3; ++row) {
        float e = 0;
        for (int c = 0; c < 3; ++c) {
            float v = m(row, c);
            e += (v < 0 ? -v : v) * b.extents[c];
        }
        r.extents[row] = e;
    }
    return r;
}

}  // namespace platform
