#include "CoreFixture.h"
#include "vehicles/VehicleInputButtons.h"

// The game scene's vehicle canvas carries working car buttons, and the hub switches them.
TEST_F(CoreFixture, HubSwitchesTheCarButtonsOfTheVehicleCanvas) {
    GUIControls& hub = StartGame();
    ASSERT_TRUE(hub.Canvas);
    auto buttons = hub.Canvas->GetComponentsInChildren<VehicleInputButton>(true);
    ASSERT_EQ(buttons.size(), 5u) << "gas, brake, left, right and handbrake";
    hub.SetInputButtons(0);
    for (auto* b : buttons) EXPECT_FALSE(b->enabled()) << b->gameObject().name();
    hub.SetInputButtons(1);
    for (auto* b : buttons) EXPECT_TRUE(b->enabled()) << b->gameObject().name();
}
