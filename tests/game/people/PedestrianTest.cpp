/*
 * Tests pedestrians that walk along paths of trigger boxes: how they turn at points, hide far from
 * the player, fall when shot, and bump into each other. Paths are built by hand, and a walker is
 * given its path and target point before any frame runs, so its start-up can read them. The last
 * case leaves the placing to a spawner and checks which points its walkers head for. Refs are used
 * where a walker may be destroyed during the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PeopleFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/LegacyAnimation.h"
#include "platform/render/CharacterRig.h"
#include "platform/scene/Ref.h"
#include "world/CharacterAnimation.h"
#include "world/SpawnCharacters.h"

using platform::Ref;
using platform::SceneObject;
using platform::Vector3;

namespace {

// A path object with box-collider points in child order.
SceneObject& Path(platform::Scene& s, std::initializer_list<Vector3> points) {
    // The child order is the waypoint order, so an index into the given list is also the value
    // used for CurrentWaypoint. The boxes are triggers so that walkers pass through them.
    SceneObject& path = s.CreateObject("Path");
    int i = 0;
    for (const Vector3& p : points) {
        SceneObject& o = s.CreateObject("PathPoint" + std::to_string(i++), &path.transform());
        o.SetLayer(2);
        o.transform().SetPosition(p);
        auto* box = o.AddComponent<platform::BoxCollider>();
        box->SetIsTrigger(true);
    }
    return path;
}

// Heading in degrees: 0 faces +z (north) and 90 faces +x (east).
float Yaw(const SceneObject& o) { return o.transform().eulerAngles().y; }

}  // namespace

class PedestrianTest : public PeopleFixture {
protected:
    // Spawns a walker at `at` that heads for the point with index `current`. Call it before
    // running frames, because Waypoints is expected to be filled from Path during the first ones.
    CharacterAnimation& Walker(SceneObject& path, Vector3 at, int current) {
        SceneObject& p = Spawn("Pedestrian1", at);
        auto& w = *p.GetComponent<CharacterAnimation>();
        w.Path = &path;
        w.CurrentWaypoint = current;
        return w;
    }
};

TEST_F(PedestrianTest, TemplatesWalkAtAWalkingPaceOnLayer10) {
    Start();
    for (const std::string& name : content::templates::PedestrianPrefabs()) {
        SceneObject& p = Spawn(name, {20, kGroundY, 20});
        auto* w = p.GetComponent<CharacterAnimation>();
        // Asserted rather than expected, because the pointer is dereferenced on the next lines.
        ASSERT_NE(w, nullptr) << name;
        EXPECT_GT(w->MovingForce, 0.5f) << name;
        EXPECT_LT(w->MovingForce, 2.5f) << name;
        EXPECT_EQ(p.layer(), 10);
        EXPECT_EQ(p.tag(), "Pedestrian");
        // One box for standing and two for lying; the fall switches between them.
        EXPECT_GE(p.GetComponents<platform::BoxCollider>().size(), 3u);
        EXPECT_FALSE(p.GetComponent<platform::Animator>()->enabled()) << "the animator waits for the fall";
    }
    // A behaviour added without a template value walks at the same pace, never 100 m/s.
    CharacterAnimation bare;
    EXPECT_FLOAT_EQ(bare.MovingForce, CharacterAnimation::kWalkingSpeed);
}

TEST_F(PedestrianTest, FollowsItsPathTurningAtEachPointAndWrapsRound) {
    Start();
    const float y = kGroundY + 0.05f;
    SceneObject& path = Path(scene(), {{10, y, 10}, {16, y, 10}, {16, y, 16}});
    CharacterAnimation& w = Walker(path, {10, kGroundY, 10}, 1);
    Frames(2);
    ASSERT_EQ(w.Waypoints.size(), 3u);
    EXPECT_NEAR(Yaw(w.gameObject()), 90, 1) << "faces the first point it walks to (east)";
    const float x0 = w.transform().position().x;
    Seconds(2);
    // At under 2.5 m/s the walker covers less than 5 m in this time, so it is still on the first 6
    // m leg and has not turned.
    EXPECT_NEAR(w.transform().position().x - x0, 2 * w.MovingForce, 0.3f) << "walks at its pace along its forward";
    // Each time it reaches a point it turns to the next, round the loop and back to the start.
    std::vector<int> order{w.CurrentWaypoint};
    std::vector<float> yaws;
    // Thirty seconds leave room for more than one lap of 6 + 6 + about 8.5 m, enough to see the
    // index wrap from 2 to 0.
    for (int f = 0; f < 60 * 30; ++f) {
        Frames(1);
        if (w.CurrentWaypoint != order.back()) {
            order.push_back(w.CurrentWaypoint);
            yaws.push_back(Yaw(w.gameObject()));
        }
    }
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ((std::vector<int>(order.begin(), order.begin() + 5)), (std::vector<int>{1, 2, 0, 1, 2}));
    // North to point 2 (turned within a metre of point 1), then back south-west, then east.
    EXPECT_NEAR(yaws[0], 0, 12);
    // From (16, 16) to (10, 10) the heading is 225 degrees. The wide range, like the 12 degrees
    // allowed on the other legs, covers turning early: from x = 15 the way to (16, 16) is about
    // 9.5 degrees off north.
    EXPECT_GT(yaws[1], 180);
    EXPECT_LT(yaws[1], 270);
    EXPECT_NEAR(yaws[2], 90, 12);
}

TEST_F(PedestrianTest, FarFromThePlayerItHidesAndStandsStillThenComesBack) {
    Start();
    const float y = kGroundY + 0.05f;
    SceneObject& path = Path(scene(), {{100, y, 0}, {100, y, 30}});
    CharacterAnimation& w = Walker(path, {100, kGroundY, 0}, 1);
    Seconds(5);
    EXPECT_FALSE(w.SetDistance);
    EXPECT_FALSE(w.Renderer->enabled());
    EXPECT_TRUE(w.rigid->isKinematic());
    // The exact comparison below works because the body is kinematic and nothing else moves it.
    const Vector3 at = w.transform().position();
    Seconds(2);
    EXPECT_EQ(w.transform().position(), at) << "a hidden pedestrian does not walk";
    // Brings the player close instead of the walker, which cannot move while hidden.
    player().SetPosition({95, kGroundY, 0});
    Seconds(5);
    EXPECT_TRUE(w.SetDistance);
    EXPECT_TRUE(w.Renderer->enabled());
    EXPECT_FALSE(w.rigid->isKinematic());
    EXPECT_TRUE(w.GetComponent<platform::LegacyAnimation>()->IsPlaying("Animation")) << "walks within 40 m";
}

TEST_F(PedestrianTest, ShotItFallsOnItsLyingColliderAndIsRemovedOnlyOutOfView) {
    Start();
    CharacterAnimation& w = *Spawn("Pedestrian2", {0, kGroundY, 8}).GetComponent<CharacterAnimation>();
    Ref<SceneObject> body = &w.gameObject();
    Frames(2);
    // The flag is a request that the walker picks up in its next frame and then clears.
    w.PedestrianHit = true;
    Frames(1);
    EXPECT_TRUE(w.StartHitTimer);
    EXPECT_FALSE(w.PedestrianHit) << "the request is consumed";
    auto boxes = w.gameObject().GetComponents<platform::BoxCollider>();
    EXPECT_FALSE(boxes[0]->enabled());
    // Comparing two booleans for inequality means exactly one is on; the same trick is used for
    // the two death animations below.
    EXPECT_NE(boxes[1]->enabled(), boxes[2]->enabled()) << "one of the two lying shapes";
    auto* a = w.GetComponent<platform::Animator>();
    EXPECT_TRUE(a->enabled());
    EXPECT_NE(a->GetBool("Killed"), a->GetBool("Killed2"));
    // In view it stays, checked again every 3 s after the first 5.
    Seconds(9);
    EXPECT_TRUE(body) << "lies there while the camera sees it";
    // The checks at 5 s and 8 s have passed with the body in view. The next comes at about 11 s,
    // inside the following 3.1 s.
    camera().SetEulerAngles({0, 180, 0});
    Seconds(3.1f);
    EXPECT_FALSE(body) << "gone once out of view";
}

TEST_F(PedestrianTest, TwoPedestriansThatBumpLoseOnlyOneOfThem) {
    Start();
    const float y = kGroundY + 0.05f;
    // Both paths share the line z = 20 in opposite directions, so the walkers, 6 m apart, meet
    // head on.
    SceneObject& east = Path(scene(), {{0, y, 20}, {10, y, 20}});
    SceneObject& west = Path(scene(), {{10, y, 20}, {0, y, 20}});
    Ref<SceneObject> a = &Walker(east, {2, kGroundY, 20}, 1).gameObject();
    Ref<SceneObject> b = &Walker(west, {8, kGroundY, 20}, 1).gameObject();
    Seconds(4);
    EXPECT_NE(static_cast<bool>(a), static_cast<bool>(b)) << "exactly one of the two is removed";
}

TEST_F(PedestrianTest, SpawnerPlacesItsPedestriansOnThePathsWalkingToTheNextPoint) {
    Start();
    const float y = kGroundY + 0.05f;
    SceneObject& path = Path(scene(), {{10, y, 10}, {20, y, 10}, {20, y, 20}, {10, y, 20}});
    SceneObject& spawnerObject = scene().CreateObject("SpawnCharacters");
    auto& spawner = *spawnerObject.AddComponent<SpawnCharacters>();
    // The path and the prefab names must be in place before the first frame, in which the spawner
    // does its placing.
    spawner.WayPoints1 = {&path};
    spawner.Characters1 = content::templates::PedestrianPrefabs();
    Frames(1);
    auto placed = spawnerObject.GetComponentsInChildren<CharacterAnimation>();
    // Three start points (0 .. count - 2), never two walkers heading for the same point.
    ASSERT_GE(placed.size(), 1u);
    // Four points give the start indices 0, 1 and 2, and each walker heads for the next one, hence
    // targets 1 to 3.
    EXPECT_LE(placed.size(), 3u);
    for (CharacterAnimation* w : placed) {
        EXPECT_EQ(w->Path.get(), &path);
        EXPECT_GE(w->CurrentWaypoint, 1);
        EXPECT_LE(w->CurrentWaypoint, 3);
        for (CharacterAnimation* o : placed)
            if (o != w) {
                EXPECT_NE(o->CurrentWaypoint, w->CurrentWaypoint);
            }
    }
}
