#include <cmath>

#include "../core/CoreFixture.h"
#include "economy/CameraScript.h"
#include "missions/CompleteMissions.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

// The minimap: the map scrolls under the arrow with the world's axes swapped as the map's
// frame has them, moving markers sit on their target's place on the map or on the rim, and the
// house markers follow ownership and the saved house.

namespace {
using platform::Vector2;
using platform::Vector3;
}  // namespace

class MinimapTest : public CoreFixture {
protected:
    CameraScript& map() { return *hub().GetComponent<CameraScript>(); }
};

TEST_F(MinimapTest, TheMapScrollsAgainstThePlayerWithTheAxesSwapped) {
    StartPlaying();
    CameraScript& m = map();
    const Vector3 start(m.PlayerStartPos.x, 0, m.PlayerStartPos.y);
    struct Case {
        Vector3 move;
        Vector2 shift;  // of the map's position: -z scaled by Dist.x on x, -x by Dist.y on y
    } cases[] = {
        {{10, 0, 0}, {0, -10 * m.Dist.y}},
        {{0, 0, 10}, {-10 * m.Dist.x, 0}},
        {{-4, 5, 7}, {-7 * m.Dist.x, 4 * m.Dist.y}},  // height plays no part
    };
    for (const Case& c : cases) {
        const Vector2 p = m.MapPosition(start + c.move);
        EXPECT_NEAR(p.x - m.CameraStartPos.x, c.shift.x, 1e-3f);
        EXPECT_NEAR(p.y - m.CameraStartPos.y, c.shift.y, 1e-3f);
    }
    // Played: the map image follows a real move.
    hub().Player->transform().SetPosition(start + Vector3(20, 0, -10));
    Seconds(0.1f);
    const Vector2 moved = m.CameraTexture->anchoredPosition();
    EXPECT_NEAR(moved.x, m.CameraStartPos.x + 10 * m.Dist.x, 0.01f);
    EXPECT_NEAR(moved.y, m.CameraStartPos.y - 20 * m.Dist.y, 0.01f);
}

TEST_F(MinimapTest, NearTargetsSitOnTheirPlaceAndFarOnesOnTheRim) {
    StartPlaying();
    CameraScript& m = map();
    m.CameraArrowPosV2 = {5, -3};
    const Vector3 player(100, 4, 50);
    // 42 m east: at its scaled place, x by dist2.y.
    Vector2 near = m.MarkerPosition(player, player + Vector3(42, 0, 0));
    EXPECT_NEAR(near.x, 5 + (-42) * m.dist2.y, 1e-3f);
    EXPECT_NEAR(near.y, -3, 1e-3f);
    // 42 m north: z by dist2.x.
    near = m.MarkerPosition(player, player + Vector3(0, 0, 42));
    EXPECT_NEAR(near.y, -3 + (-42) * m.dist2.x, 1e-3f);
    // 43 m and beyond: on the rim, 50 x dist2.y from the arrow, in the target's direction.
    for (float d : {43.0f, 400.0f}) {
        const Vector2 rim = m.MarkerPosition(player, player + Vector3(0.6f * d, 0, -0.8f * d));
        EXPECT_NEAR(rim.x - 5, -0.6f * 50 * m.dist2.y, 1e-3f) << d;
        EXPECT_NEAR(rim.y + 3, 0.8f * 50 * m.dist2.y, 1e-3f) << d;
    }
}

// On screen a far marker lies wholly inside the round view (on its pale ring at most), whichever
// way it lies.
TEST_F(MinimapTest, AFarMarkerStaysInsideTheRoundView) {
    StartPlaying();
    CameraScript& m = map();
    ASSERT_TRUE(m.View);
    platform::Transform& player = hub().Player->transform();
    platform::SceneObject& t = scene().CreateObject("Target");
    m.PointredTarget = &t.transform();
    m.ShowPointred1(true);
    for (float heading : {0.0f, 37.0f, 90.0f, 200.0f, 315.0f}) {
        SCOPED_TRACE(heading);
        const float a = heading * 3.14159265f / 180;
        t.transform().SetPosition(player.position() + Vector3(400 * std::sin(a), 0, 400 * std::cos(a)));
        Seconds(0.2f);
        const platform::Rect view = m.View->GetComponent<platform::RectTransform>()->GetScreenRect();
        const platform::Rect marker = m.Pointred1->GetScreenRect();
        const float scale = view.width / m.View->GetComponent<platform::RectTransform>()->sizeDelta().x;
        const Vector2 c = marker.center() - view.center();
        const float reach = std::sqrt(c.x * c.x + c.y * c.y) + 0.5f * m.Pointred1->sizeDelta().x * scale;
        EXPECT_LE(reach, 0.5f * view.width);
    }
}

TEST_F(MinimapTest, AMovingMarkerStaysOnItsTargetsPlaceAsTheMapScrolls) {
    StartPlaying();
    CameraScript& m = map();
    platform::Transform& player = hub().Player->transform();
    const Vector3 target = player.position() + Vector3(30, 0, 10);
    platform::SceneObject& t = scene().CreateObject("Target");
    t.transform().SetPosition(target);
    m.PointredTarget = &t.transform();
    m.ShowPointred1(true);
    Seconds(0.2f);
    const Vector2 before = m.Pointred1->anchoredPosition();
    // The marker is a child of the map: walking does not move it on the map.
    player.SetPosition(player.position() + Vector3(12, 0, -6));
    Seconds(0.2f);
    const Vector2 after = m.Pointred1->anchoredPosition();
    EXPECT_NEAR(after.x, before.x, 0.05f);
    EXPECT_NEAR(after.y, before.y, 0.05f);
}

TEST_F(MinimapTest, HouseMarkersFollowOwnershipAndTheSavedHouse) {
    StartPlaying();
    CameraScript& m = map();
    // No saved house: the house marker is off, aimed at house 2.
    EXPECT_FALSE(m.ShowBuildingPointred);
    ASSERT_EQ(m.Buildings.size(), 5u);
    EXPECT_EQ(m.BuildingTarget.get(), m.Buildings[1].get());
    ASSERT_EQ(m.SpawnedPointreds.size(), 5u);
    auto colour = [&](int i) { return m.SpawnedPointreds[i]->gameObject().GetComponent<platform::Image>()->color; };
    EXPECT_EQ(colour(2), platform::Color::white());
    prefs().SetInt("OwnHouse3", 1);
    m.CalculatePointreds();
    EXPECT_EQ(colour(2), platform::Color(0, 1, 0));
    // A save in house 3: the house marker goes there and the fixed marker of house 3 goes off.
    CameraScript::BuildingInt = 3;
    m.SetBuildingTarget(3);
    EXPECT_TRUE(m.ShowBuildingPointred);
    EXPECT_EQ(m.BuildingTarget.get(), m.Buildings[2].get());
    EXPECT_FALSE(m.SpawnedPointreds[2]->gameObject().activeSelf());
    EXPECT_TRUE(m.SpawnedPointreds[0]->gameObject().activeSelf());
}

TEST_F(MinimapTest, TheRaceMarkerShowsFromLevelTen) {
    StartPlaying();
    CameraScript& m = map();
    hub().PlayerLevel = 9;
    m.ShowRacePointred1(true);
    EXPECT_FALSE(m.ShowRacePointred);
    hub().PlayerLevel = 10;
    m.ShowRacePointred1(true);
    EXPECT_TRUE(m.ShowRacePointred);
    m.ShowRacePointred1(false);
    EXPECT_FALSE(m.ShowRacePointred);
}
