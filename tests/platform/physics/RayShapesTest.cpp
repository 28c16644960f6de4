/*
 * Checks the ray functions for boxes, spheres and capsules on plain numbers, with no scene or
 * simulation. Each test runs a table of rays through one function and hands the result to a shared
 * check, which compares the hit flag first and then the entry fraction and normal. The tables also
 * fix what counts as a miss: a start inside the shape, a ray that ends too early, and one that
 * points away.
 */
#include <gtest/gtest.h>

#include "platform/physics/RayShapes.h"

using namespace platform;

namespace {

// Rays o + t * d, t in [0, 1], against a primitive round the origin: a hit expects the
// entry fraction and the outward normal.
struct Case {
    const char* what;
    Vector3 o, d;
    bool hit;
    float t;
    Vector3 n;
};

// On a miss the function returns before looking at t and n, so their contents are left open in
// that case. The name of the row goes into each message, as the loops give no other hint.
void Expect(const Case& c, bool hit, float t, const Vector3& n) {
    ASSERT_EQ(hit, c.hit) << c.what;
    if (!hit) return;
    EXPECT_NEAR(t, c.t, 1e-5f) << c.what;
    EXPECT_NEAR(n.x, c.n.x, 1e-5f) << c.what;
    EXPECT_NEAR(n.y, c.n.y, 1e-5f) << c.what;
    EXPECT_NEAR(n.z, c.n.z, 1e-5f) << c.what;
}

TEST(RayShapesTest, BoxEntryAndNormal) {
    const Vector3 he{1, 2, 3};
    // With half extents 1, 2, 3 the first ray solves -5 + 10t = -1, so t = 0.4. The entry is the
    // latest of the slab entries: the ray from (-2, 4) passes x = -1 at t = 0.25 but y = 2 only at
    // 0.5, so the +y face counts.
    const Case cases[] = {
        {"from -x", {-5, 0, 0}, {10, 0, 0}, true, 0.4f, {-1, 0, 0}},
        {"from +y", {0, 5, 0}, {0, -10, 0}, true, 0.3f, {0, 1, 0}},
        {"from +z", {0.5f, -1, 9}, {0, 0, -12}, true, 0.5f, {0, 0, 1}},
        {"slanted, enters the -x face", {-5, 1, 0}, {10, -2, 0}, true, 0.4f, {-1, 0, 0}},
        {"slanted, enters the +y face", {-2, 4, 0}, {4, -4, 0}, true, 0.5f, {0, 1, 0}},
        {"from a kilometre off", {-1000, 0, 0}, {2000, 0, 0}, true, 0.4995f, {-1, 0, 0}},
        {"starts inside", {0, 0, 0}, {10, 0, 0}, false, 0, {}},
        {"parallel, outside the y slab", {-5, 2.5f, 0}, {10, 0, 0}, false, 0, {}},
        {"stops short", {-5, 0, 0}, {3, 0, 0}, false, 0, {}},
        {"points away", {-5, 0, 0}, {-10, 0, 0}, false, 0, {}},
        {"passes by a corner", {-5, 3, 0}, {10, 0.5f, 0}, false, 0, {}},
    };
    for (const Case& c : cases) {
        // -1 lies outside the valid range, so a hit that forgets to write t fails the comparison.
        float t = -1;
        Vector3 n;
        bool hit = RayBox(c.o, c.d, he, t, n);
        Expect(c, hit, t, n);
    }
}

TEST(RayShapesTest, SphereEntryAndNormal) {
    // The off-centre ray at y = 0.6 meets the unit sphere at z = -0.8, since 0.36 + 0.64 = 1. That
    // gives t = (3 - 0.8) / 6, and the hit point is also the normal.
    const Case cases[] = {
        {"head on", {0, 0, -3}, {0, 0, 6}, true, 2.0f / 6, {0, 0, -1}},
        {"off centre", {0, 0.6f, -3}, {0, 0, 6}, true, 2.2f / 6, {0, 0.6f, -0.8f}},
        {"starts inside", {0, 0.5f, 0}, {0, 0, 6}, false, 0, {}},
        {"passes beside", {0, 1.5f, -3}, {0, 0, 6}, false, 0, {}},
        {"sphere behind", {0, 0, 3}, {0, 0, 6}, false, 0, {}},
        {"stops short", {0, 0, -3}, {0, 0, 1}, false, 0, {}},
    };
    for (const Case& c : cases) {
        float t = -1;
        Vector3 n;
        bool hit = RaySphere(c.o, c.d, 1, t, n);
        Expect(c, hit, t, n);
    }
}

TEST(RayShapesTest, CapsuleSideCapsAndEachAxis) {
    // Radius 0.5, segment from -1 to 1 along the axis.
    struct AxisCase {
        int up;
        Case c;
    };
    // With the caps the capsule reaches 1.5 from the centre, so a ray at 1.6 misses. At 1.3 it is
    // 0.3 beyond the segment's end: sqrt(0.25 - 0.09) = 0.4 gives a hit at x = -0.4, t = 2.6 / 6
    // and the normal (-0.4, 0.3) / 0.5.
    const AxisCase cases[] = {
        {1, {"side", {-3, 0, 0}, {6, 0, 0}, true, 2.5f / 6, {-1, 0, 0}}},
        {1, {"top cap along the axis", {0, 4, 0}, {0, -6, 0}, true, 2.5f / 6, {0, 1, 0}}},
        {1,
         {"side ray above the cylinder meets the cap",
          {-3, 1.3f, 0},
          {6, 0, 0},
          true,
          2.6f / 6,
          {-0.8f, 0.6f, 0}}},
        {1, {"passes over the top", {-3, 1.6f, 0}, {6, 0, 0}, false, 0, {}}},
        {1, {"starts inside the cylinder", {0, 0, 0.2f}, {6, 0, 0}, false, 0, {}}},
        {1, {"starts inside a cap, runs down the axis", {0, 1.3f, 0}, {0, -6, 0}, false, 0, {}}},
        {0, {"x axis: side", {0, -3, 0}, {0, 6, 0}, true, 2.5f / 6, {0, -1, 0}}},
        {0, {"x axis: cap", {4, 0, 0}, {-6, 0, 0}, true, 2.5f / 6, {1, 0, 0}}},
        {2, {"z axis: side", {3, 0, 0.5f}, {-6, 0, 0}, true, 2.5f / 6, {1, 0, 0}}},
        {2, {"z axis: cap", {0, 0, -4}, {0, 0, 6}, true, 2.5f / 6, {0, 0, -1}}},
    };
    for (const AxisCase& a : cases) {
        float t = -1;
        Vector3 n;
        // The arguments after the ray are the radius, half the segment's length without the caps,
        // and the axis index, 0 to 2 for x to z.
        bool hit = RayCapsule(a.c.o, a.c.d, 0.5f, 1, a.up, t, n);
        Expect(a.c, hit, t, n);
    }
}

}  // namespace
