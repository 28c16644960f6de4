// Linking a node by its compass rays: what each ray first meets decides its successors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"
#include "support/SceneFixture.h"
#include "world/Waypoint.h"

using platform::SceneObject;
using platform::Vector3;

namespace {

class WaypointLinkTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        platform::Physics::ResetSettings();
        platform::Log::SetPrintEnabled(false);
        listener_ = platform::Log::AddListener(
            [this](const std::string& m, const std::string&, platform::LogType) { messages.push_back(m); });
    }
    void TearDown() override {
        platform::Log::RemoveListener(listener_);
        platform::Log::SetPrintEnabled(true);
        SceneFixture::TearDown();
    }
    static SceneObject& Box(platform::Scene& s, const char* name, Vector3 at, Vector3 size) {
        SceneObject& o = s.CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<platform::BoxCollider>()->SetSize(size);
        return o;
    }
    std::vector<std::string> messages;

private:
    platform::Log::Handle listener_ = 0;
};

TEST_F(WaypointLinkTest, EachEnabledRayLinksTheFirstNodeItMeetsOnce) {
    Waypoint *a = nullptr, *lone = nullptr, *up = nullptr;
    SceneObject *north = nullptr, *east = nullptr, *beyondWall = nullptr;
    Load([&](platform::Scene& s) {
        platform::Scene::BuildScope build(s);
        // Node A: north and north-east both reach the node at (0, 0, 10) - a wide one - and
        // east meets a wall before the node behind it.
        a = Box(s, "Waypoint", {0, 0, 0}, {1, 1, 1}).AddComponent<Waypoint>();
        a->TurnN = a->TurnNE = a->TurnE = true;
        north = &Box(s, "Waypoint", {3, 0, 10}, {14, 1, 1});
        Box(s, "Building", {5, 0, 0}, {1, 4, 4});
        beyondWall = &Box(s, "Waypoint", {12, 0, 0}, {1, 1, 1});
        // A node with no direction at all.
        lone = Box(s, "Waypoint", {-40, 0, -40}, {1, 1, 1}).AddComponent<Waypoint>();
        // On a slope turned 90 degrees: its north is world +x.
        SceneObject& slope = Box(s, "Waypoint", {0, 0, -40}, {1, 1, 1});
        slope.transform().SetRotation(platform::Quaternion::Euler(0, 90, 0));
        up = slope.AddComponent<Waypoint>();
        up->UpWaypoint = up->TurnN = true;
        east = &Box(s, "Waypoint", {10, 0, -40}, {1, 1, 1});
    });
    Frames(1);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "0"), messages.end()) << "a node with no direction logs 0";
    EXPECT_EQ(lone->TotalHits, 0);
    EXPECT_EQ(a->TotalHits, 3);

    a->GetBools();
    ASSERT_EQ(a->NextCubes.size(), 1u) << "the same node twice, or one behind the wall";
    EXPECT_EQ(a->NextCubes[0].get(), &north->transform());
    (void)beyondWall;
    lone->GetBools();
    EXPECT_TRUE(lone->NextCubes.empty());
    up->GetBools();
    ASSERT_EQ(up->NextCubes.size(), 1u);
    EXPECT_EQ(up->NextCubes[0].get(), &east->transform());
    // Linking again adds nothing new.
    a->GetBools();
    EXPECT_EQ(a->NextCubes.size(), 1u);
}

}  // namespace
