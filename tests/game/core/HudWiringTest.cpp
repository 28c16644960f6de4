/*
 * Starts the game scene and checks that hub calls and taps on named buttons have their effect. The
 * quit request is static state that outlives a scene, so it is cleared after each tap to let the
 * next check start from false.
 */
#include "CoreFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/Application.h"
#include "platform/ui/UIQuery.h"
#include "vehicles/VehicleInputButtons.h"

// The game scene's vehicle canvas carries working car buttons, and the hub switches them.
TEST_F(CoreFixture, HubSwitchesTheCarButtonsOfTheVehicleCanvas) {
    GUIControls& hub = StartGame();
    ASSERT_TRUE(hub.Canvas);
    // Passing true also finds buttons on inactive objects, so the count does not depend on what is
    // shown.
    auto buttons = hub.Canvas->GetComponentsInChildren<VehicleInputButton>(true);
    ASSERT_EQ(buttons.size(), 5u) << "gas, brake, left, right and handbrake";
    // Off is checked before on, so both loops can pass only if the call really changes the state.
    hub.SetInputButtons(0);
    for (auto* b : buttons) EXPECT_FALSE(b->enabled()) << b->gameObject().name();
    hub.SetInputButtons(1);
    for (auto* b : buttons) EXPECT_TRUE(b->enabled()) << b->gameObject().name();
}

// Quit sits on the start screen and in the pause menu of the desktop build and ends the game;
// where the system closes apps neither shows.
TEST_F(CoreFixture, QuitOnTheStartScreenAndInThePauseMenuEndsTheGameOnTheDesktopOnly) {
    // The destructor also runs when an ASSERT returns early, so neither the override nor a quit
    // request leaks into later tests.
    struct Restore {
        ~Restore() {
            platform::Application::SetSystemClosesAppsForTests(std::nullopt);
            platform::Application::ClearQuitRequest();
        }
    } restore;
    GUIControls& hub = StartGame();
    Seconds(1.5f);
    ASSERT_TRUE(hub.Audio);
    const int clicks = hub.Audio->oneShotCount();
    ASSERT_TRUE(platform::UIQuery::TapNamed(scene(), "Quit"));
    Frames(2);
    EXPECT_TRUE(platform::Application::IsQuitRequested());
    EXPECT_EQ(hub.Audio->oneShotCount(), clicks + 1);
    platform::Application::ClearQuitRequest();

    hub.OnPlayButtonClick();
    Seconds(3);
    hub.OnPauseButtonClick();
    Frames(1);
    ASSERT_TRUE(platform::UIQuery::TapNamed(scene(), "PauseQuit"));
    Frames(2);
    EXPECT_TRUE(platform::Application::IsQuitRequested());
    platform::Application::ClearQuitRequest();

    // Set before Reload so that the scene's start-up already sees it.
    platform::Application::SetSystemClosesAppsForTests(true);
    GUIControls& phone = Reload();
    Seconds(1.5f);
    EXPECT_FALSE(phone.StartScreenQuit);
    EXPECT_FALSE(platform::UIQuery::FindTouchable(scene(), "Quit"));
    phone.OnPlayButtonClick();
    Seconds(3);
    phone.OnPauseButtonClick();
    Frames(1);
    // Shows that the pause menu is open, so the missing PauseQuit below cannot be explained by a
    // closed menu.
    EXPECT_TRUE(platform::UIQuery::FindTouchable(scene(), "PauseRestart"));
    EXPECT_FALSE(platform::UIQuery::FindTouchable(scene(), "PauseQuit"));
    EXPECT_FALSE(phone.PauseQuit);
}
