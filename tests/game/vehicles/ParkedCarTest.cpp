// A parked car is a solid: a person walking into it stops at its side.
#include <gtest/gtest.h>

#include "content/GameLayers.h"
#include "content/templates/Car.h"
#include "platform/scene/Prefab.h"
#include "game/player/PlayerFixture.h"

namespace {

class ParkedCarTest : public PlayerFixture {};

TEST_F(ParkedCarTest, PersonWalkingIntoParkedCarStopsAtItsSide) {
    // Cars side-on and end-on in the player's path (+x); the player runs at full stick for 4 s.
    for (float yaw : {0.0f, 90.0f}) {
        StartPlayer({0, 0, 0}, [yaw](platform::Scene& s) {
            content::RegisterGameLayers();
            content::templates::RegisterCar();
            Box(s, "Ground", {0, -0.5f, 0}, {400, 1, 400});
            platform::Instantiate(content::templates::kCarPrefab, {5, 0.05f, 0}, platform::Quaternion::Euler(0, yaw, 0),
                                  nullptr, &s);
        });
        Run(0.5f);
        Stick(0, 1);
        Run(4);
        platform::SceneObject* car = scene().Find(std::string(content::templates::kCarPrefab) + "(Clone)");
        ASSERT_NE(car, nullptr);
        // It stands where it was parked: the person neither pushes it away nor passes it.
        EXPECT_NEAR(car->transform().position().x, 5, 0.15f) << "yaw " << yaw;
        const float halfExtent = yaw == 0 ? 0.9f : 2.1f;
        EXPECT_LT(pos().x, 5 - halfExtent) << "yaw " << yaw;
        EXPECT_GT(pos().x, 5 - halfExtent - 1.0f) << "yaw " << yaw << ": the player did not reach the car";
        Stick(0, 0);
    }
}

}  // namespace
