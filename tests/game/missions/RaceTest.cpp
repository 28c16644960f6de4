/*
 * Checks racing at three depths: scoring and waypoint rules on bare objects, driving physics on a
 * ring or an open plain, and whole missions in the game's city. CurrentWaypoint turns lap,
 * waypoint and distance into one Completion score, and RaceScript ranks the cars by comparing
 * those scores. The mission tests go through a fixed order: take the mission at the marker, sit in
 * a car, enter the start marker, wait out the countdown, finish, close the result dialog.
 * RaceScript's mission state is static, so the small-scene tests set CurrentMission themselves
 * where it matters. Physics tests step 0.02 s a frame, 50 frames to the second.
 */
#include <cmath>
#include <string>
#include <vector>

#include "../core/CoreFixture.h"
#include "support/GameSceneFixture.h"
#include "content/GameLayers.h"
#include "content/RaceContent.h"
#include "content/templates/Car.h"
#include "core/SaveKeys.h"
#include "missions/CompleteMissions.h"
#include "missions/CurrentWaypoint.h"
#include "missions/EnterTextScript.h"
#include "missions/RaceScript.h"
#include "missions/RifleMissions.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Text.h"
#include "vehicles/VehicleController.h"
#include "world/AICar.h"

// Races: positions from waypoint progress, the lap tracker, the opponents' driver on a loop,
// and race missions in the city from the marker to the result dialog.

namespace {

using platform::SceneObject;
using platform::Vector3;

// A ring road: centre-line radius 50 m, 16 m of asphalt between walls named "road", and
// `count` checkpoints "Waypoint" in the clockwise lap order (seen from above) under
// "RaceWaypoints". The lap starts at (0, 0, 50) heading +x.
void BuildRing(platform::Scene& s, int count) {
    content::RegisterGameLayers();
    SceneObject& ground = s.CreateObject("Roads");
    ground.SetLayer(content::layers::Road);
    // The box is 1 m thick, so its centre at -0.5 puts the road surface at y = 0, the height on
    // which walls and checkpoints stand.
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<platform::BoxCollider>()->SetSize({400, 1, 400});
    const float pi = 3.14159265f;
    const int segments = 48;
    // The two circles of walls lie 8.6 m either side of the 50 m centre line.
    for (float r : {41.4f, 58.6f})
        for (int i = 0; i < segments; ++i) {
            // Angles run clockwise from +z, hence sine for x and cosine for z. The half step puts
            // each box at the middle of its segment, the first at 3.75 degrees; a yaw of the angle
            // plus 90 turns the box's z axis along the road.
            const float a = 2 * pi * (static_cast<float>(i) + 0.5f) / segments;
            SceneObject& w = s.CreateObject("road");
            w.SetLayer(content::layers::Environment);
            w.transform().SetPositionAndRotation({r * std::sin(a), 0, r * std::cos(a)},
                                                 platform::Quaternion::Euler(0, a * 180 / pi + 90, 0));
            auto* box = w.AddComponent<platform::BoxCollider>();
            // The length is the segment's arc plus 5 percent, so that neighbouring straight boxes
            // overlap and leave no gap to slip through: on the outer circle about 7.67 m becomes
            // 8.05 m.
            box->SetSize({0.5f, 1.2f, 2 * pi * r / segments * 1.05f});
            box->SetCenter({0, 0.6f, 0});
        }
    SceneObject& root = s.CreateObject("RaceWaypoints");
    for (int k = 0; k < count; ++k) {
        // The half step keeps checkpoints away from the start: with four of them they stand at 45,
        // 135, 225 and 315 degrees, so a car starting at 0 degrees meets the first one after an
        // eighth of the lap.
        const float a = 2 * pi * (static_cast<float>(k) + 0.5f) / static_cast<float>(count);
        SceneObject& w = s.CreateObject("Waypoint", &root.transform());
        w.SetLayer(2);
        w.transform().SetPositionAndRotation({50 * std::sin(a), 0, 50 * std::cos(a)},
                                             platform::Quaternion::Euler(0, a * 180 / pi + 90, 0));
        auto* box = w.AddComponent<platform::BoxCollider>();
        // A trigger reports the car without stopping it. At 18 m wide it is broader than the 17.2
        // m between the wall centres, so a car cannot pass beside it.
        box->SetIsTrigger(true);
        box->SetSize({18, 5, 2});
        box->SetCenter({0, 2.5f, 0});
    }
}

}  // namespace

// ---- Positions and the lap tracker, on a small fixture scene ----

class RaceProgressTest : public testing_support::GameSceneFixture {
protected:
    // Makes a bare object with the progress component and no body or driver. The score is filled
    // in here, so Position() can be checked without running a frame.
    CurrentWaypoint& Car(platform::Scene& s, bool player, int lap, float waypoint, float distance) {
        SceneObject& o = s.CreateObject(player ? "Player car" : "Opponent");
        auto* w = o.AddComponent<CurrentWaypoint>();
        w->Player = player;
        w->Completions = lap;
        w->CurrentWaypointInt = waypoint;
        w->Completion = CurrentWaypoint::CompletionFor(distance, waypoint, lap);
        return *w;
    }
};

TEST_F(RaceProgressTest, PositionCountsOnlyOpponentsStrictlyAhead) {
    struct Case {
        const char* what;
        int lap;
        float waypoint, distance;  // the opponent's
        int expected;              // the player is on lap 2, next waypoint 1, 20 m from it
    };
    // The player's score is 2000 + 10 + 0.1 / 20 = 2010.005. The opponents score 1120.2, 2010.02,
    // 2010.0025, 2010.005 and about 3010.001, so the second and the last are ahead.
    const Case cases[] = {
        {"a lap behind, near the end of its lap", 1, 12, 0.5f, 1},
        {"same lap, nearer the same waypoint", 2, 1, 5, 2},
        {"same lap, farther from the same waypoint", 2, 1, 40, 1},
        {"level: a tie keeps the player ahead", 2, 1, 20, 1},
        {"a lap ahead", 3, 1, 80, 2},
    };
    // One empty scene serves all cases. The cars pile up in it, but Position() ranks just the list
    // it is given.
    platform::Scene& s = Load([](platform::Scene&) {});
    for (const Case& c : cases) {
        CurrentWaypoint& player = Car(s, true, 2, 1, 20);
        CurrentWaypoint& other = Car(s, false, c.lap, c.waypoint, c.distance);
        EXPECT_EQ(RaceScript::Position({&player, &other}), c.expected) << c.what;
    }
    // Three opponents, one finished (its score frozen at 10000), one level, one behind.
    CurrentWaypoint& player = Car(s, true, 2, 6, 10);
    CurrentWaypoint& first = Car(s, false, 2, 12, 1);
    first.Completion = 10000;
    CurrentWaypoint& level = Car(s, false, 2, 6, 10);
    CurrentWaypoint& behind = Car(s, false, 1, 12, 3);
    // The player has 2060.01 points. The finished car is ahead with 10000, the level one ties and
    // does not count, and the last has about 1120.03, which leaves second place whatever the order
    // of the list.
    EXPECT_EQ(RaceScript::Position({&behind, &player, &level, &first}), 2);
}

TEST_F(RaceProgressTest, ScoreOnTopOfItsWaypointStaysFinite) {
    // The values fit 1000 per lap, 10 per waypoint and 0.1 / distance held to at most 10. At 2 m
    // that last part is 0.05; at 0.005 m it would be 20 and is cut to 10, and at 0 m there is no
    // division by zero to spoil the ranking.
    EXPECT_FLOAT_EQ(CurrentWaypoint::CompletionFor(0, 3, 1), 10 + 30 + 1000);
    EXPECT_FLOAT_EQ(CurrentWaypoint::CompletionFor(0.005f, 3, 1), 1040);
    EXPECT_FLOAT_EQ(CurrentWaypoint::CompletionFor(2, 3, 1), 0.05f + 1030);
}

TEST_F(RaceProgressTest, RewardByPosition) {
    // The index is the finishing position. Position 0 and those from 5 on pay nothing, so the
    // function has to accept values outside the paid range.
    const int expected[] = {0, 5000, 3000, 1000, 500, 0, 0};
    for (int pos = 0; pos <= 6; ++pos) EXPECT_EQ(GUIControls::GetRaceReward(pos), expected[pos]) << pos;
}

TEST_F(RaceProgressTest, WaypointsInOrderBackwardsAndLaps) {
    platform::Scene& s = Load([](platform::Scene& sc) {
        BuildRing(sc, 4);
        // Two laps, because the player completes the first one below and must still be racing
        // afterwards.
        sc.CreateObject("Race").AddComponent<RaceScript>()->MaxCompletions = 2;
    });
    CurrentWaypoint& player = Car(s, true, 1, 1, 10);
    CurrentWaypoint& other = Car(s, false, 1, 1, 10);
    // The frame lets the cars collect the four waypoints. After it OnWaypoint() is called directly
    // in place of a trigger contact, so no driving is needed.
    Frames(1);
    ASSERT_EQ(player.Waypoints.size(), 4u);
    RaceScript::CurrentMission = 1;
    player.OnWaypoint(1);
    player.OnWaypoint(2);
    EXPECT_EQ(player.CurrentWaypointInt, 3);
    // CurrentWaypointInt counts from 1 and the list from 0: expected waypoint 3 is element 2.
    EXPECT_EQ(player.Waypoint.get(), player.Waypoints[2].get());
    player.OnWaypoint(1);  // driven back through the first: the expected waypoint drops
    EXPECT_EQ(player.CurrentWaypointInt, 2);
    // A waypoint farther ahead sets the player back too: touching 4 while 2 is expected gives 1,
    // and touching it again changes nothing.
    player.OnWaypoint(4);
    player.OnWaypoint(4);
    EXPECT_EQ(player.CurrentWaypointInt, 1);  // never below 1
    other.OnWaypoint(3);  // opponents are not set back
    EXPECT_EQ(other.CurrentWaypointInt, 1);
    // All four in order complete the lap: the lap count goes from 1 to 2 and the expected waypoint
    // wraps from 4 to 1.
    for (int n = 1; n <= 4; ++n) player.OnWaypoint(n);
    EXPECT_EQ(player.Completions, 2);
    EXPECT_EQ(player.CurrentWaypointInt, 1);
    // In the speed challenge there are no laps.
    RaceScript::CurrentMission = 2;
    // The earlier stray contact left this car expecting waypoint 1, so this is a full lap as well,
    // and yet the count must stay at 1.
    for (int n = 1; n <= 4; ++n) other.OnWaypoint(n);
    EXPECT_EQ(other.Completions, 1);
}

// ---- The opponents' driver ----

TEST_F(RaceProgressTest, MaxDistanceTakesTheLaterOfEqualProbes) {
    // The result is the index of the longest probe, not its length. In the first list the two 9s
    // at 1 and 2 tie and 2 wins; when all five are equal the last index, 4, comes out.
    EXPECT_EQ(AICar::MaxDistance({5, 9, 9, 1, 2}), 2);
    EXPECT_EQ(AICar::MaxDistance({0, 0, 0, 0, 0}), 4);
    EXPECT_EQ(AICar::MaxDistance({30, 1, 2, 3, 4}), 0);
}

TEST_F(RaceProgressTest, FirstAimIsAheadOfTheCarAndMissesChangeNothing) {
    Load([](platform::Scene& s) {
        content::RegisterGameLayers();
        content::RegisterRaceCars();
        SceneObject& g = s.CreateObject("Roads");
        g.transform().SetPosition({0, -0.5f, 0});
        // The plain reaches 2000 m from the origin and carries no walls, so the car at 600, 600
        // has neither an edge nor an obstacle near it.
        g.AddComponent<platform::BoxCollider>()->SetSize({4000, 1, 4000});
    });
    // Far from the origin, facing +x, nothing within the probes' reach.
    SceneObject* car = platform::Instantiate("RaceCar1", {600, 0, 600}, platform::Quaternion::Euler(0, 90, 0), nullptr,
                                             &scene());
    ASSERT_NE(car, nullptr);
    AICar* driver = car->GetComponent<AICar>();
    // No race start switches the driver on in this scene, so the test does it.
    driver->SetEnabled(true);
    Frames(1, 0.02f);
    // The first aim lies 10 m ahead: 600 + 10 on x, with z unchanged. An aim left at the origin
    // would be far off both values.
    EXPECT_NEAR(driver->HitPos.x, 610, 0.01f);
    EXPECT_NEAR(driver->HitPos.z, 600, 0.01f);
    Frames(50, 0.02f);
    EXPECT_NEAR(driver->HitPos.x, 610, 0.01f);  // every probe missed: the aim stays
    EXPECT_GT(car->transform().position().x, 600.5f);
}

TEST_F(RaceProgressTest, OpponentDrivesTheRingAndFinishesItsLap) {
    Load([](platform::Scene& s) {
        BuildRing(s, 8);
        content::RegisterRaceCars();
        // With one lap to complete, the first crossing of the last waypoint ends the race.
        s.CreateObject("Race").AddComponent<RaceScript>()->MaxCompletions = 1;
    });
    // Laps do not count in mission 2, so the finish needs a lap race such as mission 1.
    RaceScript::CurrentMission = 1;
    SceneObject* car = platform::Instantiate("RaceCar1", {0, 0.05f, 50}, platform::Quaternion::Euler(0, 90, 0), nullptr,
                                             &scene());
    ASSERT_NE(car, nullptr);
    auto* driver = car->GetComponent<AICar>();
    auto* lap = car->GetComponent<CurrentWaypoint>();
    driver->SetEnabled(true);
    float best = 0;
    int frames = 0;
    // Gives the car at most 4500 frames, 90 s of driving, and stops as soon as it has finished. A
    // car that is stuck therefore fails the check below instead of hanging the test.
    for (; frames < 50 * 90 && !driver->RaceCompleted; ++frames) {
        Frames(1, 0.02f);
        best = std::max(best, lap->Completion);
    }
    EXPECT_TRUE(driver->RaceCompleted) << "waypoint " << lap->CurrentWaypointInt << " at " << car->transform().position().x
                                       << ", " << car->transform().position().z;
    // Finishing replaces the computed score with a fixed 10000 and stops the calculation, so the
    // place cannot change while the car goes on rolling.
    EXPECT_FLOAT_EQ(lap->Completion, 10000);  // the first to finish
    EXPECT_FALSE(lap->CalculateCompletion);
    // It kept to the ring and was not tipped over.
    const Vector3 p = car->transform().position();
    const float r = std::sqrt(p.x * p.x + p.z * p.z);
    // The limits are slightly wider than the wall circles at 41.4 and 58.6 m, so a car outside
    // them has gone through or over a wall.
    EXPECT_GT(r, 40);
    EXPECT_LT(r, 60);
    std::printf("ring lap: %.1f s\n", static_cast<double>(frames) * 0.02);
    // Two more seconds give the car time to come nearly to rest.
    Frames(100, 0.02f);
    EXPECT_LT(car->GetComponent<platform::RigidBody>()->velocity().magnitude(), 1.0f);  // braked after the finish
}

// ---- The player's cars reach their top speeds ----

TEST_F(RaceProgressTest, CoupeMakesTheSpeedChallengeAndTheSaloonDoesNot) {
    Load([](platform::Scene& s) {
        content::RegisterGameLayers();
        content::templates::RegisterCar();
        SceneObject& g = s.CreateObject("Roads");
        g.SetLayer(content::layers::Road);
        g.transform().SetPosition({0, -0.5f, 0});
        g.AddComponent<platform::BoxCollider>()->SetSize({4000, 1, 4000});
    });
    struct Run {
        const char* prefab;
        float top;  // m/s
    };
    for (Run run : {Run{content::templates::kCoupePrefab, 45}, Run{content::templates::kCarPrefab, 30}}) {
        // The cars run along +z from -1500, which leaves 3500 m of plain. Even 40 s at the coupe's
        // 45 m/s take no more than 1800 m.
        SceneObject* car = platform::Instantiate(run.prefab, {run.top == 45 ? -20.0f : 20.0f, 0.05f, -1500},
                                                 platform::Quaternion::identity(), nullptr, &scene());
        ASSERT_NE(car, nullptr);
        auto* ctl = car->GetComponent<VehicleController>();
        auto* body = car->GetComponent<platform::RigidBody>();
        EXPECT_FLOAT_EQ(ctl->maxSpeed, run.top) << run.prefab;
        // Input reading is turned off so that the throttle set below is not replaced by the
        // player's controls.
        ctl->readInput = false;
        ctl->SetEnabled(true);
        ctl->throttle = 1;
        // Metres travelled when it reached 20 m/s and when it passed 140 mph (-1: never).
        const float z0 = car->transform().position().z;
        float from20 = -1, over140 = -1;
        // At most 40 s of full throttle. The coupe leaves the loop once it passes 140 mph, while
        // the saloon uses all the time and ends close to its top speed.
        for (int i = 0; i < 50 * 40 && over140 < 0; ++i) {
            Frames(1, 0.02f);
            const float v = body->velocity().magnitude(), d = car->transform().position().z - z0;
            // The -1 marks "not reached yet", so the distance is taken the first time the car gets
            // to 20 m/s and kept from then on.
            if (from20 < 0 && v >= 20) from20 = d;
            // At 4 mph per m/s the mark is passed above 35 m/s. The coupe's 45 m/s would read 180
            // mph, the saloon's 30 m/s just 120.
            if (4 * v > 140) over140 = d;
        }
        if (run.top == 45) {
            ASSERT_GT(over140, 0) << "the coupe never passed 140 mph";
            // From a bend's exit speed to 140 mph within one straight of the track (100 m).
            EXPECT_LT(over140 - from20, 100) << "metres from 20 m/s to 140 mph";
            std::printf("coupe: 20 m/s to 140 mph in %.0f m\n", static_cast<double>(over140 - from20));
        } else {
            EXPECT_LT(over140, 0);
            EXPECT_GT(body->velocity().magnitude(), 28);
        }
        ctl->SetEnabled(false);
        scene().Destroy(car);
        // The frame lets the removal take effect before the next car is spawned.
        Frames(1, 0.02f);
    }
}

// ---- Race missions in the city ----

class RaceMissionTest : public CoreFixture {
protected:
    int coins = 0;  // at the start
    // The preferences are written before the game starts, because it loads the level and the race
    // mission from them. The coins are noted afterwards as the base for the payments.
    GUIControls& StartAtLevel10(int raceMission) {
        prefs().SetInt(SaveKeys::PlayerLevel, 10);
        prefs().SetInt(SaveKeys::RaceMission, raceMission);
        GUIControls& h = StartPlaying();
        coins = GUIControls::TotalCoins;
        return h;
    }
    // Two RaceScript objects share the static race state: the marker hands out the mission with
    // its text, timer and car, the track runs the grid, the countdown and the race.
    RaceScript& track() { return *RaceScript::Track(); }
    RaceScript& marker() { return *RaceScript::Marker(); }
    // Needs a player of level 10. An ASSERT in a helper leaves just that helper, so the calling
    // test goes on after a failure here; the same holds for Drive() and StartRaceWith().
    void TakeMission() {
        marker().OnEnter(*hub().Player);
        Frames(1);
        ASSERT_TRUE(RaceScript::CompletingRaceMissions);
    }
    // The player sits in `car` (what the end of the car entry does).
    void Drive(SceneObject* car) {
        ASSERT_NE(car, nullptr);
        // DriveCar() takes no argument, so the car has to be the current player before the call.
        GUIControls::CurrentPlayer = car;
        hub().DriveCar();
        Frames(1);
    }
    SceneObject* rifleMarker() { return RifleMissions::Find()->Pointred.get(); }
    bool StartMarkerOn() {
        // Whether the marker is on is read from its collider, which is what a car can touch; a
        // missing collider counts as off.
        auto* c = track().RacePointred->GetComponent<platform::Collider>();
        return c && c->enabled();
    }
    // Into the start marker and through the countdown.
    void StartRaceWith(SceneObject* car) {
        // Call Drive() first, since the marker is off for a player on foot. The handler is then
        // called directly, and 5.5 s cover the countdown.
        ASSERT_TRUE(StartMarkerOn());
        car->GetComponent<EnterTextScript>()->EnterRacePointred();
        Seconds(5.5f);
    }
    CurrentWaypoint& mine() { return *track().PlayerWaypoint(); }
    // The player's car crosses the finish on its last lap.
    void PlayerFinishes() {
        // Moves the player to the last lap with the last waypoint expected, then reports that
        // waypoint, so the normal finishing code runs without driving the laps. The frame lets the
        // result dialog open.
        CurrentWaypoint& w = mine();
        w.Completions = track().MaxCompletions;
        w.CurrentWaypointInt = static_cast<float>(w.Waypoints.size());
        w.OnWaypoint(static_cast<int>(w.Waypoints.size()));
        Frames(1);
    }
    // Collected anew from the spawned cars on each call. The pointers belong to the scene and do
    // not outlast the race, whose end empties that parent.
    std::vector<CurrentWaypoint*> Opponents() {
        std::vector<CurrentWaypoint*> out;
        for (platform::Transform* c : track().SpawnedCars->transform().children())
            out.push_back(c->gameObject().GetComponent<CurrentWaypoint>());
        return out;
    }
};

TEST_F(RaceMissionTest, MissionOneRaceThreeOpponentsRewardAndNoPayForAReplay) {
    StartAtLevel10(1);
    TakeMission();
    EXPECT_EQ(marker().RaceMissionsText->text, "Get the car and complete a race\nPosition: 3 or more");
    SceneObject* car = marker().SpawnedCar1.get();
    ASSERT_NE(car, nullptr);
    // Taking the mission spawns the car but leaves the start marker off until the player sits in
    // it.
    EXPECT_FALSE(StartMarkerOn());
    Drive(car);
    EXPECT_TRUE(RaceScript::DrivingCar1);
    StartRaceWith(car);
    EXPECT_TRUE(RaceScript::InRace);
    EXPECT_EQ(RaceScript::TotalCars, 3);
    ASSERT_EQ(Opponents().size(), 3u);
    EXPECT_TRUE(track().Race);
    for (CurrentWaypoint* o : Opponents()) EXPECT_TRUE(o->GetComponent<AICar>()->enabled());
    // They drive off the grid: their progress rises.
    std::vector<float> before;
    for (CurrentWaypoint* o : Opponents()) before.push_back(o->Completion);
    Seconds(4);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_GT(Opponents()[i]->Completion, before[i]) << i;
    EXPECT_EQ(track().TextPos->text, "POS: " + std::to_string(track().PlayerPos));

    // Two opponents finish first: the player is third.
    Opponents()[0]->Completions = Opponents()[1]->Completions = track().MaxCompletions;
    // Each of the two is set to its last lap and last waypoint and reports it. They must cross
    // before the player does, because the order of finishing decides the places.
    for (CurrentWaypoint* o : {Opponents()[0], Opponents()[1]}) {
        o->CurrentWaypointInt = static_cast<float>(o->Waypoints.size());
        o->OnWaypoint(static_cast<int>(o->Waypoints.size()));
    }
    PlayerFinishes();
    ASSERT_TRUE(hub().RaceCompleted->activeSelf());
    EXPECT_EQ(hub().RacePositionText->text, "Position: 3");
    EXPECT_EQ(hub().RaceRewardText->text, "Reward: 1000");
    // Restart pays what was shown, once: the replay of a paid race pays nothing.
    hub().RaceRestart->Press();
    EXPECT_EQ(GUIControls::TotalCoins, coins + 1000);
    // The restart goes through the countdown again, so the race is not running until this has
    // passed.
    Seconds(5.5f);
    EXPECT_TRUE(track().Race);
    PlayerFinishes();
    ASSERT_TRUE(hub().RaceCompleted->activeSelf());
    // The reward is 0 although no opponent was sent over the line this time, so a good place
    // cannot be what is missing.
    EXPECT_EQ(hub().RaceRewardText->text, "Reward: 0");
    hub().RaceX->Press();
    Frames(2);
    EXPECT_EQ(GUIControls::TotalCoins, coins + 1000);
    // Leaving the result dialog moves on to the next mission and clears the race state, which the
    // static flags below would otherwise carry into free play.
    EXPECT_EQ(RaceScript::CurrentMission, 2);
    EXPECT_FALSE(RaceScript::InRace);
    EXPECT_FALSE(RaceScript::CompletingRaceMissions);
    EXPECT_FALSE(GUIControls::VehicleControlling);
    EXPECT_TRUE(rifleMarker()->activeSelf());  // the other activities open again
    Frames(2);
    EXPECT_EQ(track().SpawnedCars->transform().childCount(), 0);
}

// The start marker shows for the car the mission asks for: in races 1 and 3 only the mission's
// own car, in races 2, 4 and 5 any car; on foot never.
TEST_F(RaceMissionTest, TheStartMarkerShowsOnlyForTheAskedCar) {
    for (int mission : {1, 4}) {
        SCOPED_TRACE(mission);
        // The loop starts two games in one fixture, so statics and preferences are cleared by
        // hand; otherwise the second would begin with the first one's mission still taken.
        Statics::ResetAll();
        prefs().OpenInMemory();
        StartAtLevel10(mission);
        TakeMission();
        // Placed 8 m to the side of the mission car's own place, so the two cars do not spawn
        // inside each other.
        SceneObject* other = platform::Instantiate(content::templates::kCarPrefab,
                                                   marker().Race1CarPos->transform().position() + Vector3(8, 0, 0),
                                                   platform::Quaternion::identity(), nullptr, &scene());
        Drive(other);
        EXPECT_EQ(StartMarkerOn(), mission == 4) << "another car";
        hub().LeaveCarAt(nullptr);
        Frames(1);
        EXPECT_FALSE(StartMarkerOn()) << "on foot";
        if (mission == 1) {
            Drive(marker().SpawnedCar1.get());
            EXPECT_TRUE(StartMarkerOn()) << "the mission's car";
        }
    }
}

// Taking a race puts the story controller away with its marker: the first start's hint it was
// timing goes with it instead of staying on screen through the race.
TEST_F(RaceMissionTest, TakingARaceSoonAfterTheFirstStartClearsTheStoryHint) {
    prefs().SetInt(SaveKeys::CurrentRifleMission, 2);
    StartAtLevel10(1);
    CompleteMissions* story = CompleteMissions::Find();
    ASSERT_NE(story, nullptr);
    // Makes sure the hint is on screen first. Without this the two checks at the end would also
    // pass if it had never appeared.
    ASSERT_TRUE(story->GameText->enabled());
    TakeMission();
    EXPECT_FALSE(story->GameText->enabled());
    EXPECT_FALSE(story->GameTextBack->enabled());
}

TEST_F(RaceMissionTest, ThreeOpponentsFirstLoseTheRace) {
    StartAtLevel10(4);
    ASSERT_TRUE(rifleMarker()->activeSelf());
    TakeMission();
    EXPECT_FALSE(rifleMarker()->activeSelf());
    SceneObject* car = platform::Instantiate(content::templates::kCarPrefab, marker().Race1CarPos->transform().position(),
                                             platform::Quaternion::identity(), nullptr, &scene());
    Drive(car);
    StartRaceWith(car);
    // With all three opponents in, fourth is the best place left, so the race is lost without the
    // player crossing the line.
    for (CurrentWaypoint* o : Opponents()) {
        o->Completions = track().MaxCompletions;
        o->CurrentWaypointInt = static_cast<float>(o->Waypoints.size());
        o->OnWaypoint(static_cast<int>(o->Waypoints.size()));
    }
    Frames(1);
    EXPECT_TRUE(hub().RaceOver->activeSelf());
    EXPECT_FALSE(track().Race);
    // The rifle missions' marker waited while the race mission was on; lost, it is back.
    EXPECT_TRUE(rifleMarker()->activeSelf());
    hub().RaceOverX->Press();
    Frames(2);
    EXPECT_EQ(GUIControls::TotalCoins, coins);
    // A lost race pays nothing and keeps the mission number, so the same race can be taken again.
    EXPECT_EQ(RaceScript::CurrentMission, 4);
    EXPECT_FALSE(RaceScript::InRace);
    EXPECT_TRUE(rifleMarker()->activeSelf());
}

TEST_F(RaceMissionTest, SpeedChallengePaysAt140Mph) {
    StartAtLevel10(2);
    TakeMission();
    EXPECT_EQ(marker().RaceMissionsText->text, "Get a car and drive it at 140 mph at the race track.");
    SceneObject* car = platform::Instantiate(content::templates::kCoupePrefab, marker().Race1CarPos->transform().position(),
                                             platform::Quaternion::identity(), nullptr, &scene());
    Drive(car);
    StartRaceWith(car);
    EXPECT_EQ(RaceScript::TotalCars, 0);  // no opponents in the challenge
    auto* body = car->GetComponent<platform::RigidBody>();
    // The speed is set directly on the body instead of being driven up: 30 m/s read as 120 mph,
    // short of the mark, and the 36 m/s below as 144.
    body->SetVelocity(car->transform().forward() * 30);
    Frames(1);
    EXPECT_FALSE(hub().RaceCompleted->activeSelf());
    EXPECT_NE(track().MissionsText->text.find("/140 mph"), std::string::npos) << track().MissionsText->text;
    body->SetVelocity(car->transform().forward() * 36);
    Frames(1);
    ASSERT_TRUE(hub().RaceCompleted->activeSelf());
    EXPECT_EQ(hub().RacePositionText->text, "MPH: 140");
    EXPECT_EQ(hub().RaceRewardText->text, "Reward: 5000");
    hub().RaceX->Press();
    Frames(2);
    EXPECT_EQ(GUIControls::TotalCoins, coins + 5000);
    EXPECT_EQ(RaceScript::CurrentMission, 3);
}

TEST_F(RaceMissionTest, FewTemplatesAndTwoSpawnPointsStillStartTheRace) {
    StartAtLevel10(4);
    // Only three templates, all for every race; only two places on the grid.
    track().RaceCars.resize(3);
    // With MinRace at 1 none of the three remaining templates is held back for a later race, so
    // the grid is the limit.
    for (auto& t : track().RaceCars) t->GetComponent<CurrentWaypoint>()->MinRace = 1;
    track().SpawnPoints.resize(2);
    TakeMission();
    SceneObject* car = platform::Instantiate(content::templates::kCarPrefab, marker().Race1CarPos->transform().position(),
                                             platform::Quaternion::identity(), nullptr, &scene());
    Drive(car);
    StartRaceWith(car);
    // The start has run to its end, with as many opponents as the grid has places: two instead of
    // the usual three.
    EXPECT_FALSE(track().StartRace);
    EXPECT_EQ(RaceScript::TotalCars, 2);
    EXPECT_TRUE(track().Race);
}

TEST_F(RaceMissionTest, BelowLevelTenTheMarkerOnlyAsksForLevelTen) {
    // StartAtLevel10() would overwrite this level, so the test calls StartPlaying() itself.
    prefs().SetInt(SaveKeys::PlayerLevel, 9);
    StartPlaying();
    marker().OnEnter(*hub().Player);
    Frames(1);
    EXPECT_FALSE(RaceScript::CompletingRaceMissions);
    EXPECT_EQ(marker().RaceMissionsText->text, "Reach level 10 to enter");
    EXPECT_TRUE(marker().RaceMissionsText->enabled());
    EXPECT_FALSE(marker().SpawnedCar1);
    Seconds(3.2f);
    EXPECT_FALSE(marker().RaceMissionsText->enabled());
    EXPECT_FALSE(marker().enabled());  // both controllers rest until level 10
    EXPECT_FALSE(track().enabled());
}

TEST_F(RaceMissionTest, TheClockRunningOutEndsTheMissionAndPutsTheMarkerBack) {
    StartAtLevel10(1);
    TakeMission();
    ASSERT_TRUE(marker().SpawnedCar1);
    Seconds(3.5f);
    auto* look = marker().RaceMissionsPointred->GetComponent<platform::Collider>();
    ASSERT_NE(look, nullptr);
    EXPECT_FALSE(look->enabled());  // put away while the mission is on
    // Cuts the clock to half a second. The 1.6 s that follow cover its end and the further second
    // until the car is removed.
    marker().MissionsTimer = 0.5f;
    Seconds(1.6f);
    EXPECT_FALSE(RaceScript::CompletingRaceMissions);
    EXPECT_FALSE(marker().SpawnedCar1);  // its car goes after a second
    EXPECT_TRUE(look->enabled());
    // The number stays at 1, so the player can take the same mission again at the marker that is
    // back.
    EXPECT_EQ(RaceScript::CurrentMission, 1);
    EXPECT_TRUE(rifleMarker()->activeSelf());
}
