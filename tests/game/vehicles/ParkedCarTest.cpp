// A parked car or motorbike is a solid: a person walking into it stops at its side and it
// stays where it was left.
#include <gtest/gtest.h>

#include <string>

#include "content/GameLayers.h"
#include "content/templates/Car.h"
#include "content/templates/Motorbike.h"
#include "platform/scene/Prefab.h"
#include "game/player/PlayerFixture.h"

namespace {

class ParkedCarTest : public PlayerFixture {};

TEST_F(ParkedCarTest, PersonWalkingIntoAParkedVehicleStopsAtItsSide) {
    // Side-on and end-on in the player's path (+x); the player runs at full stick for 4 s.
    struct Case {
        const char* prefab;
        float yaw, halfExtent;  // along x
    };
    const Case cases[] = {{content::templates::kCarPrefab, 0, 0.9f},
                          {content::templates::kCarPrefab, 90, 2.1f},
                          {content::templates::kMotorbikePrefab, 0, 0.18f},
                          {content::templates::kMotorbikePrefab, 90, 0.95f}};
    for (const Case& c : cases) {
        StartPlayer({0, 0, 0}, [c](platform::Scene& s) {
            content::RegisterGameLayers();
            content::templates::RegisterCar();
            content::templates::RegisterMotorbike();
            Box(s, "Ground", {0, -0.5f, 0}, {400, 1, 400});
            platform::Instantiate(c.prefab, {5, 0.05f, 0}, platform::Quaternion::Euler(0, c.yaw, 0), nullptr, &s);
        });
        Run(0.5f);
        Stick(0, 1);
        Run(4);
        platform::SceneObject* v = scene().Find(std::string(c.prefab) + "(Clone)");
        ASSERT_NE(v, nullptr);
        const std::string what = std::string(c.prefab) + " yaw " + std::to_string(c.yaw);
        // It stands where it was parked: the person neither pushes it away nor passes it.
        EXPECT_NEAR(v->transform().position().x, 5, 0.15f) << what;
        EXPECT_NEAR(v->transform().position().z, 0, 0.15f) << what;
        EXPECT_LT(pos().x, 5 - c.halfExtent) << what;
        EXPECT_GT(pos().x, 5 - c.halfExtent - 1.0f) << what << ": the player did not reach it";
        Stick(0, 0);
    }
}

}  // namespace
