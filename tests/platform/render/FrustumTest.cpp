#include <gtest/gtest.h>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Frustum.h"

using namespace platform;

namespace {

// A camera at (10, 2, -5) turned to look along +x, so that a plane taken from the wrong
// row, a flipped sign or a lost translation puts some box on the wrong side.
struct Case {
    const char* what;
    Vector3 offset;  // from the camera: x right, y up, z ahead
    Vector3 size;
    bool visible;
};

TEST(FrustumTest, CullsExactlyTheBoxesWhollyOutsideOnePlane) {
    const Vector3 eye{10, 2, -5};
    const Quaternion rot = Quaternion::Euler(0, 90, 0);
    const Matrix4x4 view = Matrix4x4::TRS(eye, rot, Vector3::one()).inverse();
    const Frustum persp = FrustumPlanes(Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000) * view);
    const Frustum ortho = FrustumPlanes(Matrix4x4::Ortho(-8, 8, -5, 5, 0.3f, 1000) * view);
    const Case perspective[] = {
        {"ahead", {0, 0, 50}, {1, 1, 1}, true},
        {"behind", {0, 0, -50}, {1, 1, 1}, false},
        {"beyond the far plane", {0, 0, 1100}, {10, 10, 10}, false},
        {"before the near plane", {0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}, false},
        {"far left", {-100, 0, 10}, {1, 1, 1}, false},
        {"far right", {100, 0, 10}, {1, 1, 1}, false},
        {"high above", {0, 100, 10}, {1, 1, 1}, false},
        {"deep below", {0, -100, 10}, {1, 1, 1}, false},
        {"centre outside, edge reaching in", {-30, 0, 20}, {40, 1, 1}, true},
        {"round the camera", {0, 0, 0}, {4, 4, 4}, true},
    };
    for (const Case& c : perspective) {
        Bounds b(eye + rot * c.offset, c.size);
        EXPECT_EQ(BoxVisible(persp, b), c.visible) << "perspective: " << c.what;
    }
    const Case orthographic[] = {
        {"inside the top edge", {0, 4, 50}, {1, 1, 1}, true},
        {"above the top edge", {0, 6, 50}, {1, 1, 1}, false},
        {"outside the right edge", {9, 0, 50}, {1, 1, 1}, false},
        {"behind", {0, 0, -5}, {1, 1, 1}, false},
    };
    for (const Case& c : orthographic) {
        Bounds b(eye + rot * c.offset, c.size);
        EXPECT_EQ(BoxVisible(ortho, b), c.visible) << "orthographic: " << c.what;
    }
}

}  // namespace
