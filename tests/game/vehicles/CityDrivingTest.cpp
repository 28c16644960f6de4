#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/city/City.h"
#include "content/city/CityLayout.h"
#include "platform/scene/SceneObject.h"
#include "game/vehicles/VehicleRig.h"

// The game's car on the city's own roads: top speed on the long coast road, a right turn
// at a downtown junction following the traffic lane, braking to rest.
namespace {

using platform::Vector3;

class CityDrivingTest : public VehicleRig {
protected:
    content::CityInfo city;
    void LoadCity(Vector3 pos, float yaw) {
        LoadRig([this](platform::Scene& s) { city = content::BuildCity(s, 11); }, pos, yaw);
    }
    const content::city::CityLayout& layout() const { return *city.layout; }
    // Eastbound lane of the coast road (z = -63), 20 m east of its west end.
    void LoadOnCoastRoad() { LoadCity({-380, content::city::kRoadY + 0.05f, -63}, 90); }
};

TEST_F(CityDrivingTest, ReachesTopSpeedOnTheStraightCoastRoad) {
    LoadOnCoastRoad();
    Seconds(1);
    ASSERT_EQ(ctl->groundedWheels(), 4) << "the car stands on the road";
    Hold(gas, true);
    // The saloon's limit is 30 m/s (120 mph), reached in about 15 s.
    int atSeventeen = -1;
    for (int s = 1; s <= 20; ++s) {
        Seconds(1);
        if (s == 17) atSeventeen = ShownMph();
    }
    int top = ShownMph();
    EXPECT_GE(top, 110);
    EXPECT_LE(top, 122);
    EXPECT_NEAR(top, atSeventeen, 2) << "a top speed, not still accelerating";
    // Straight ahead on its lane, hands off the wheel.
    EXPECT_NEAR(car->transform().position().z, -63.0f, 1.5f);
    EXPECT_NEAR(HeadingOff(90), 0.0f, 3.0f);
    EXPECT_GT(ctl->gear, 0) << "the gearbox shifted up";
}

TEST_F(CityDrivingTest, BrakesToRestAndStays) {
    LoadOnCoastRoad();
    Seconds(1);
    Hold(gas, true);
    for (int i = 0; i < 500 && ShownMph() < 56; ++i) Step(1);  // up to town speed
    Hold(gas, false);
    ASSERT_GE(ShownMph(), 56);
    float x0 = car->transform().position().x;
    Hold(brakeBtn, true);
    int frames = 0;
    while (ForwardSpeed() > 0.2f && frames < 500) Step(1), ++frames;
    Hold(brakeBtn, false);
    float stopDistance = car->transform().position().x - x0;
    EXPECT_LT(frames * 0.02f, 4.0f);
    EXPECT_LT(stopDistance, 30.0f);
    Seconds(2);
    EXPECT_LT(body->velocity().magnitude(), 0.1f) << "at rest on the flat road";
    EXPECT_EQ(ShownMph(), 0);
    EXPECT_NEAR(HeadingOff(90), 0.0f, 4.0f) << "it stopped straight";
}

TEST_F(CityDrivingTest, TurnsRightAtADowntownJunctionFollowingTheLane) {
    // North on the avenue x = 80 (lane x = 83), right at z = 20 onto the street's east lane.
    LoadCity({83, content::city::kRoadY + 0.05f, -40}, 0);
    VehicleController::SteeringInt = 1;  // steer with the stick: a steady hand
    // The route: the lane nodes the traffic would follow through this right turn.
    std::vector<Vector3> north, east;
    for (const auto& n : layout().waypoints) {
        if (std::fabs(n.position.x - 83) < 0.01f && n.position.z > -45 && n.position.z < 12) north.push_back(n.position);
        if (std::fabs(n.position.z - 17) < 0.01f && n.position.x > 85 && n.position.x < 150) east.push_back(n.position);
    }
    std::sort(north.begin(), north.end(), [](const Vector3& a, const Vector3& b) { return a.z < b.z; });
    std::sort(east.begin(), east.end(), [](const Vector3& a, const Vector3& b) { return a.x < b.x; });
    std::vector<Vector3> route = north;
    route.insert(route.end(), east.begin(), east.end());
    ASSERT_GT(north.size(), 3u);
    ASSERT_GT(east.size(), 3u);
    Seconds(1);
    size_t target = 0;
    for (int f = 0; f < 50 * 20; ++f) {
        Vector3 p = car->transform().position();
        while (target + 1 < route.size() && Vector3::Distance({p.x, 0, p.z}, {route[target].x, 0, route[target].z}) < 6)
            ++target;
        Vector3 local = car->transform().InverseTransformPoint(route[target]);
        float ang = std::atan2(local.x, std::max(0.5f, local.z));
        ControlScript::InputX = std::clamp(ang * 2.0f, -1.0f, 1.0f);
        // Keep about 7 m/s through the turn.
        Hold(gas, ForwardSpeed() < 6.5f);
        Hold(brakeBtn, ForwardSpeed() > 8.5f);
        Step(1);
        if (p.x > 140) break;
    }
    Vector3 p = car->transform().position();
    EXPECT_GT(p.x, 130.0f) << "it got round the corner and on down the street";
    EXPECT_NEAR(p.z, 17.0f, 2.0f) << "on the street's eastbound lane";
    EXPECT_NEAR(HeadingOff(90), 0.0f, 12.0f);
    EXPECT_EQ(ctl->groundedWheels(), 4);
    float roll = car->transform().eulerAngles().z;
    if (roll > 180) roll -= 360;
    EXPECT_LT(std::fabs(roll), 8.0f) << "upright";
}

}  // namespace
