/*
 * Runs the traffic spawner frame by frame and checks where cars appear, how far the count may pass
 * the limit and how the wait between spawns depends on the number of cars. The spawner tests build
 * the street first, add the spawner, run one frame and then write its static settings. The last
 * test needs no scene and samples the random start index directly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TrafficFixture.h"
#include "missions/RaceScript.h"
#include "world/CarSpawn2.h"

using platform::SceneObject;
using platform::Vector3;
using traffic_test::TrafficFixture;
namespace layers = content::layers;

namespace {

// Two parallel lanes 20 to 44 m ahead of the camera, behind a long wall 12 m ahead of it: every
// node there is hidden from the camera and far enough away for a view-range spawn. The lanes
// join into a loop, so the cars keep driving.
TrafficFixture::World HiddenStreet() {
    TrafficFixture::World w;
    // The first lane runs from x = -35 to 35 at z = 24 and the second comes back at z = 34, so
    // node 7 and node 8 are 10 m apart.
    for (int i = 0; i < 8; ++i) w.nodes.push_back({-35.0f + 10.0f * i, 0, 24});
    for (int i = 0; i < 8; ++i) w.nodes.push_back({35.0f - 10.0f * i, 0, 34});
    // The remainder closes the loop: node 15 leads to 0.
    for (int i = 0; i < 16; ++i) w.next.push_back({(i + 1) % 16});
    w.player = {0, 0, 0};
    w.camera = {0, 2, -4};
    w.cameraLook = {0, 0, 1};
    // Covers x from -60 to 60 and y from 0 to 6. The sight line from the camera to the lane end at
    // x = 35, z = 24 crosses the wall's middle at x = 20, well inside it.
    w.walls.push_back({{0, 3, 12}, {120, 6, 1}});
    return w;
}

}  // namespace

class TrafficSpawn : public TrafficFixture {
protected:
    // Build must have run, since the spawner takes its waypoint parent from the fixture.
    CarSpawnScript& Spawner() {
        SceneObject& ai = scene().CreateObject("AI");
        auto* s = ai.AddComponent<CarSpawnScript>();
        s->Waypoints = waypoints;
        s->Vehicles = {kTestCar};
        s->Buildings = content::templates::TrafficSightMask();
        s->CarsLayer = content::templates::TrafficCarsMask();
        return *s;
    }
    // Cars are found as children of the spawner. Those already marked as removed are left out, so
    // the result can be compared with the static count.
    int LiveCars(const CarSpawnScript& s) {
        int n = 0;
        for (SeekSteer* d : s.GetComponentsInChildren<SeekSteer>())
            if (!d->removed()) ++n;
        return n;
    }
};

TEST_F(TrafficSpawn, SpawnsOnlyOutOfViewAndAtMostOneOverTheLimit) {
    Build(HiddenStreet());
    CarSpawnScript& s = Spawner();
    Frames(1);
    // Written after the first frame, so that nothing the spawner sets while starting can replace
    // these values.
    CarSpawnScript::TotalCarsInt = 3;
    CarSpawnScript::SpawnTimerFloat = 0.5f;
    int most = 0;
    // 1800 frames are 30 s at 60 frames per second, many times the half-second interval needed to
    // fill a limit of 3.
    for (int f = 0; f < 60 * 30; ++f) {
        Frames(1);
        most = std::max(most, CarSpawnScript::TotalCars);
        ASSERT_LE(CarSpawnScript::TotalCars, CarSpawnScript::TotalCarsInt + 1) << "frame " << f;
        for (SeekSteer* d : s.GetComponentsInChildren<SeekSteer>())
            ASSERT_GT(d->transform().position().z, 12) << "a car appeared in front of the wall";
    }
    // The spawner admits a spawn at the limit itself: one over is the most, and it is reached.
    EXPECT_EQ(most, CarSpawnScript::TotalCarsInt + 1);
    EXPECT_EQ(LiveCars(s), CarSpawnScript::TotalCars) << "the count drifted from the cars";
}

TEST_F(TrafficSpawn, NothingSpawnsInPlainSightOrDuringARace) {
    struct Case {
        bool wall, race;
    };
    // Each case has a single reason to forbid spawning: an open view without a race, then a hidden
    // street during one.
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        World w = HiddenStreet();
        if (!c.wall) w.walls.clear();
        Build(w);
        CarSpawnScript& s = Spawner();
        Frames(1);
        CarSpawnScript::TotalCarsInt = 5;
        CarSpawnScript::SpawnTimerFloat = 0.3f;
        RaceScript::InRace = c.race;
        Seconds(5);
        EXPECT_EQ(CarSpawnScript::TotalCars, 0) << "wall " << c.wall << " race " << c.race;
        EXPECT_EQ(LiveCars(s), 0);
        // The flag is static and would carry over into whatever runs next.
        RaceScript::InRace = false;
    }
}

TEST_F(TrafficSpawn, SpawnerTriesEveryThreeTenthsUntilFourCarsThenWaitsItsInterval) {
    Build(HiddenStreet());
    Spawner();
    Frames(1);
    CarSpawnScript::TotalCarsInt = 9;
    CarSpawnScript::SpawnTimerFloat = 2.0f;
    std::vector<std::pair<float, int>> spawns;  // time, count after
    int last = 0;
    for (int f = 1; f <= 60 * 12; ++f) {
        Frames(1);
        // Only a rise in the count is recorded, so a car that goes away adds no entry.
        if (CarSpawnScript::TotalCars > last) spawns.push_back({f / 60.0f, CarSpawnScript::TotalCars});
        last = CarSpawnScript::TotalCars;
    }
    ASSERT_GE(spawns.size(), 7u);
    EXPECT_LT(spawns[1].first - spawns[0].first, 0.4f) << "few cars: a try every 0.3 s";
    for (size_t i = 1; i < spawns.size(); ++i)
        if (spawns[i - 1].second >= 5) {
            // The wait is checked from the spawn that brings the count to 5 onwards. The 0.02 s
            // allowance is a little more than one frame of 1/60 s.
            EXPECT_GE(spawns[i].first - spawns[i - 1].first, 2.0f - 0.02f) << "spawn " << i << " came early";
        }
}

TEST(CarSpawn2, StartNodeIsDrawnFromTheChildrenThatExist) {
    struct Case {
        int children, lo, hi;
    };
    // No children must give -1. With 200 children the range is 150 to 199, ending at the last
    // child; with 1000 it ends at 549, well before the last. The index is random, so each count is
    // drawn 200 times.
    for (const Case& c : {Case{0, -1, -1}, Case{1, 0, 0}, Case{100, 0, 99}, Case{200, 150, 199}, Case{1000, 150, 549}}) {
        for (int i = 0; i < 200; ++i) {
            const int k = CarSpawn2::StartNodeIndex(c.children);
            ASSERT_GE(k, c.lo) << c.children << " children";
            ASSERT_LE(k, c.hi) << c.children << " children";
        }
    }
}
