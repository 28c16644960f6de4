#include "CoreFixture.h"
#include "platform/render/MeshRenderer.h"
#include "world/Waypoint.h"

// Traffic nodes are scene data: once the spawner has started, their marker cubes no longer
// lie on the roads, while the stored links the drivers follow stay as they are.
TEST_F(CoreFixture, TrafficNodesAreSwitchedOffWithTheirLinksKept) {
    StartGame();
    auto* spawner = scene().FindObjectOfType<CarSpawnScript>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_TRUE(spawner->Waypoints);
    EXPECT_FALSE(spawner->Waypoints->activeSelf());
    auto nodes = spawner->Waypoints->GetComponentsInChildren<Waypoint>(true);
    ASSERT_GT(nodes.size(), 100u);
    for (Waypoint* w : nodes) EXPECT_FALSE(w->NextCubes.empty());
    for (auto* r : scene().FindObjectsOfType<platform::MeshRenderer>())
        EXPECT_EQ(r->GetComponent<Waypoint>(), nullptr) << "a node marker is drawn at "
                                                        << r->transform().position().x << ", "
                                                        << r->transform().position().z;
}
