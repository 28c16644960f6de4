#include <gtest/gtest.h>

#include "platform/render/Mesh.h"
#include "support/SceneFixture.h"
#include "vehicles/SkidmarkManager.h"

// Skid strips: chained marks join into one unbroken strip; -1 starts a new one.
namespace {

using platform::Vector3;

class SkidmarkManagerTest : public testing_support::SceneFixture {
protected:
    SkidmarkManager* marks = nullptr;
    void SetUp() override {
        SceneFixture::SetUp();
        platform::Scene& s = Load([](platform::Scene& sc) { sc.CreateObject("Skidmarks").AddComponent<SkidmarkManager>(); });
        marks = s.Find("Skidmarks")->GetComponent<SkidmarkManager>();
    }
    // Lays `n` marks 0.5 m apart along +z from `start`, chained; returns the last index.
    int Strip(Vector3 start, int n, int last = -1) {
        for (int i = 0; i < n; ++i) last = marks->AddSkidMark(start + Vector3(0, 0, 0.5f * i), Vector3::up(), 0.5f, last);
        return last;
    }
    // Quads of the mesh: 4 vertices each (previous left, previous right, this left, this right).
    int Quads() { return marks->mesh().vertexCount() / 4; }
    Vector3 V(int i) { return marks->mesh().vertices()[static_cast<size_t>(i)]; }
};

TEST_F(SkidmarkManagerTest, ChainedMarksFormOneContinuousStrip) {
    int last = Strip({0, 0, 0}, 6);
    EXPECT_EQ(last, 5);
    ASSERT_EQ(Quads(), 5) << "six marks, five joins";
    for (int q = 0; q + 1 < Quads(); ++q) {
        // Each quad ends exactly where the next begins.
        EXPECT_EQ(V(q * 4 + 2), V((q + 1) * 4 + 0));
        EXPECT_EQ(V(q * 4 + 3), V((q + 1) * 4 + 1));
    }
    // markWidth across, lifted off the ground.
    EXPECT_NEAR(Vector3::Distance(V(0), V(1)), SkidmarkManager::DefaultWidth, 1e-4f);
    EXPECT_NEAR(V(0).y, SkidmarkManager::GroundOffset, 1e-4f);
    // Facing up, darker with intensity.
    EXPECT_EQ(marks->mesh().triangleCount(), 10);
    EXPECT_FLOAT_EQ(marks->mesh().colors()[0].a, 0.5f);
}

TEST_F(SkidmarkManagerTest, MinusOneStartsANewStrip) {
    Strip({0, 0, 0}, 4);
    Strip({5, 0, 0}, 4);  // a second strip from -1
    EXPECT_EQ(Quads(), 6) << "3 + 3 joins, none across the gap";
    for (int q = 0; q < Quads(); ++q) EXPECT_LT(Vector3::Distance(V(q * 4), V(q * 4 + 2)), 1.0f);
}

TEST_F(SkidmarkManagerTest, WidthFollowsMarkWidthAndTheStripTurnsWithTheWheel) {
    marks->markWidth = 0.3f;
    int last = -1;
    for (int i = 0; i < 8; ++i) {
        float a = i * 0.2f;
        last = marks->AddSkidMark({std::sin(a) * 5, 0, std::cos(a) * 5}, Vector3::up(), 1.0f, last);
    }
    ASSERT_EQ(Quads(), 7);
    for (int q = 0; q < Quads(); ++q) EXPECT_NEAR(Vector3::Distance(V(q * 4 + 2), V(q * 4 + 3)), 0.3f, 1e-3f);
}

TEST_F(SkidmarkManagerTest, CloseMarksMergeAndOldMarksAreReused) {
    int a = marks->AddSkidMark({0, 0, 0}, Vector3::up(), 1, -1);
    EXPECT_EQ(marks->AddSkidMark({0, 0, 0.05f}, Vector3::up(), 1, a), a) << "closer than 10 cm: the same mark";
    int last = Strip({0, 0, 1}, SkidmarkManager::MaxMarks + 10, a);
    EXPECT_EQ(marks->markCount(), SkidmarkManager::MaxMarks);
    EXPECT_GE(last, 0);
    EXPECT_LT(last, SkidmarkManager::MaxMarks);
    // The ring wrapped: still one unbroken strip of the newest marks.
    EXPECT_EQ(Quads(), SkidmarkManager::MaxMarks - 1);
}

}  // namespace
