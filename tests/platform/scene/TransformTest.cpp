/*
 * Checks how transforms combine a parent's position, rotation and scale with a child's local
 * values, how reparenting treats them, and how rotations read back as angles. The tests start from
 * an empty scene and compare with small tolerances, since the results pass through float
 * rotations.
 */
#include "support/ExpectNear.h"
#include "support/SceneFixture.h"

using namespace platform;
using testing_support::ExpectNear;

namespace {
class TransformTest : public testing_support::SceneFixture {};
}  // namespace

TEST_F(TransformTest, HierarchyComposesPoseAndScale) {
    Scene& s = Load([](Scene&) {});
    auto& parent = s.CreateObject("P");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    auto& child = s.CreateObject("C", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the 90 degree yaw to (2, 0, 0) and
    // moved by 10 to (12, 0, 0).
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    ExpectNear(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // A direction ignores the scale and keeps length 1; a vector takes it and gets length 2.
    ExpectNear(parent.transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.transform().TransformVector({0, 0, 1}), {2, 0, 0});
    // Moving the parent moves the child and bumps its change stamp.
    uint64_t stamp = child.transform().changeStamp();
    parent.transform().SetPosition({0, 0, 0});
    ExpectNear(child.transform().position(), {2, 0, 0});
    EXPECT_NE(child.transform().changeStamp(), stamp);
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    Scene& s = Load([](Scene&) {});
    auto& a = s.CreateObject("A");
    a.transform().SetPosition({5, 0, 0});
    a.transform().SetEulerAngles({0, 45, 0});
    auto& b = s.CreateObject("B");
    b.transform().SetPosition({1, 2, 3});
    b.transform().SetParent(&a.transform(), true);
    ExpectNear(b.transform().position(), {1, 2, 3});
    b.transform().SetParent(nullptr, true);
    ExpectNear(b.transform().position(), {1, 2, 3});
    // With false the local values stay, so the world position changes instead.
    b.transform().SetParent(&a.transform(), false);
    ExpectNear(b.transform().localPosition(), {1, 2, 3});
    // No cycles.
    a.transform().SetParent(&b.transform());
    // b is already a child of a, so the request is ignored.
    EXPECT_EQ(a.transform().parent(), nullptr);
}

TEST_F(TransformTest, LookAtRotateAndEulerReadBack) {
    Scene& s = Load([](Scene&) {});
    auto& o = s.CreateObject("O");
    o.transform().LookAt({0, 0, -5});
    ExpectNear(o.transform().forward(), {0, 0, -1});
    EXPECT_NEAR(o.transform().eulerAngles().y, 180.0f, 0.01f);
    o.transform().SetEulerAngles({0, 0, 0});
    o.transform().Rotate({0, -30, 0});
    // Angles read back from 0 up to 360: -30 becomes 330, and 90 more gives 420, read as 60.
    EXPECT_NEAR(o.transform().eulerAngles().y, 330.0f, 0.01f);
    o.transform().RotateAround({0, 0, 0}, Vector3::up(), 90);
    EXPECT_NEAR(o.transform().eulerAngles().y, 60.0f, 0.01f);
}
