/*
 * Works the pause menu and start screen pages and follows each choice into the preference store,
 * the statics and the engine settings. Some tests press the real buttons, which also proves the
 * wiring, while others call the click handlers directly. Pages are opened before their controls
 * are used, as a player would have to, and at least the camera slider depends on it. A restart is
 * imitated by resetting the process state while keeping the store.
 */
#include <gtest/gtest.h>

#include <functional>

#include "../core/CoreFixture.h"
#include "core/SaveKeys.h"
#include "missions/CompleteMissions.h"

namespace {

using platform::QualitySettings;

// Every control of the graphics and settings pages, pressed as a player would from the pause
// menu, stores its key and applies it; a new process on the same store applies it again.
TEST_F(CoreFixture, EverySettingIsStoredAppliedAndKeptOverARestart) {
    // Held as a pointer because the restart further down brings a new hub; checkApplied captures
    // it by reference and so reads whichever hub is current.
    GUIControls* h = &StartPlaying();
    h->PauseButtonNew->Press();
    h->PauseGraphics->Press();
    ASSERT_TRUE(h->Graphics->activeInHierarchy());
    // Each choice on both pages differs from what a first start leaves: shadows 0 to 1, filtering
    // 0 to 1, HQTextures 1 to 0, VSync 1 to 2, distance 50 to 80. A press that did nothing would
    // therefore show up.
    h->Shadows1->Press();
    h->Graphics2->Press();
    h->Resolution1->Press();
    h->VSync2->Press();
    h->ShadowsSlider->SetValue(80);
    h->GraphicsX->Press();
    EXPECT_TRUE(h->PauseMenu->activeInHierarchy());
    EXPECT_FALSE(h->Graphics->activeInHierarchy());
    // Closing a page goes back one step only: the pause menu returns and the game stays stopped.
    EXPECT_TRUE(GUIControls::GamePaused);
    EXPECT_EQ(GUIControls::TimeScale, 0);

    h->PauseSettings->Press();
    ASSERT_TRUE(h->Settings->activeInHierarchy());
    h->Steering1->Press();
    h->CameraSlider->SetValue(2.5f);
    // Stored as an interval of 2.4 - 2.0 = 0.4 seconds, which lies in the band up to 1.0 and so
    // allows 9 cars.
    h->CarsSlider->SetValue(2.0f);
    h->SettingsX->Press();
    EXPECT_TRUE(h->PauseMenu->activeInHierarchy());

    // Used twice, so the clicks and the restart are held to the same result. The trace text tells
    // which of the two passes failed.
    auto checkApplied = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(prefs().GetInt(SaveKeys::ShadowQuality), 1);
        EXPECT_EQ(prefs().GetInt(SaveKeys::SetShadowQuality), 1);
        EXPECT_EQ(h->Light1->shadows, platform::LightShadows::Soft);
        EXPECT_EQ(h->Light1->shadowResolution, platform::LightShadowResolution::Low);
        EXPECT_EQ(prefs().GetInt(SaveKeys::AnisoLevel), 1);
        EXPECT_EQ(prefs().GetInt(SaveKeys::SetAnisoLevel), 1);
        EXPECT_EQ(QualitySettings::anisotropicFiltering(), platform::AnisotropicFiltering::ForceEnable);
        EXPECT_EQ(prefs().GetInt(SaveKeys::HQTextures), 0);
        EXPECT_EQ(QualitySettings::masterTextureLimit(), 1);
        EXPECT_EQ(prefs().GetInt(SaveKeys::VSync), 2);
        EXPECT_EQ(prefs().GetInt(SaveKeys::SetVSync), 1);
        EXPECT_EQ(QualitySettings::vSyncCount(), 2);
        EXPECT_FLOAT_EQ(prefs().GetFloat(SaveKeys::ShadowDistance), 80);
        EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 80);
        EXPECT_EQ(prefs().GetInt(SaveKeys::SteeringInt), 0);
        EXPECT_EQ(VehicleController::SteeringInt, 0);
        EXPECT_TRUE(MotorScript::KeyTurning);
        EXPECT_FLOAT_EQ(prefs().GetFloat(SaveKeys::CameraVelocity), 2.5f);
        EXPECT_FLOAT_EQ(CameraControls::CameraVelocity, 2.5f);
        EXPECT_NEAR(prefs().GetFloat(SaveKeys::SpawnTimer), 0.4f, 1e-5);
        EXPECT_NEAR(CarSpawnScript::SpawnTimerFloat, 0.4f, 1e-5);
        EXPECT_EQ(CarSpawnScript::TotalCarsInt, 9);
    };
    checkApplied("after the clicks");

    // A new process: statics and engine settings back to their defaults, the store kept.
    Statics::ResetAll();
    // The statics, engine settings and scene manager all have to go back, or the second pass could
    // succeed on values left by the clicks instead of values read from the store. The old hub must
    // not be used from here until h is set again.
    QualitySettings::Reset();
    platform::SceneManager::Reset();
    h = &StartPlaying();
    checkApplied("after a restart");
    // The sliders too must take their positions from the store, otherwise the page would show
    // something other than what is in force.
    EXPECT_FLOAT_EQ(h->CameraSlider->value(), 2.5f);
    EXPECT_FLOAT_EQ(h->ShadowsSlider->value(), 80);
}

// Every option button of both pages, one row each: the key it stores and what it applies. The
// rows run in an order where each button changes what the row before left.
TEST_F(CoreFixture, EachOptionButtonStoresItsKeyAndAppliesIt) {
    using platform::AnisotropicFiltering;
    GUIControls& h = StartPlaying();
    // Driving, so that steering shows or hides the arrows and the stick.
    GUIControls::VehicleControlling = true;
    // The button is held as a member pointer, so the table can name a field of the hub and the
    // loop can recognise a row by it. The std::function lets checks with and without captures
    // share one type.
    struct Row {
        const char* button;
        platform::Ref<platform::Button> GUIControls::*field;
        const char* key;
        int stored;
        std::function<bool()> applied;
    };
    // An unset image counts as inactive. The Steering1 row still needs both arrows to exist,
    // because it expects them to be active.
    auto active = [](const platform::Ref<platform::Image>& c) { return c && c->gameObject().activeSelf(); };
    // Order matters when adding rows. Shadows1 checks only the resolution because the Shadows2 row
    // before it has set soft shadows at VeryHigh. The steering rows come last: the loop leaves the
    // graphics page at Steering1 and does not return, so a graphics row after that would find its
    // button hidden.
    const Row rows[] = {
        {"Shadows0", &GUIControls::Shadows0, SaveKeys::ShadowQuality, 0,
         [&] { return h.Light1->shadows == platform::LightShadows::None; }},
        {"Shadows2", &GUIControls::Shadows2, SaveKeys::ShadowQuality, 2,
         [&] { return h.Light1->shadows == platform::LightShadows::Soft &&
                      h.Light1->shadowResolution == platform::LightShadowResolution::VeryHigh; }},
        {"Shadows1", &GUIControls::Shadows1, SaveKeys::ShadowQuality, 1,
         [&] { return h.Light1->shadowResolution == platform::LightShadowResolution::Low; }},
        {"Graphics2", &GUIControls::Graphics2, SaveKeys::AnisoLevel, 1,
         [] { return QualitySettings::anisotropicFiltering() == AnisotropicFiltering::ForceEnable; }},
        {"Graphics1", &GUIControls::Graphics1, SaveKeys::AnisoLevel, 0,
         [] { return QualitySettings::anisotropicFiltering() == AnisotropicFiltering::Disable; }},
        {"Resolution1", &GUIControls::Resolution1, SaveKeys::HQTextures, 0,
         [] { return QualitySettings::masterTextureLimit() == 1; }},
        {"Resolution2", &GUIControls::Resolution2, SaveKeys::HQTextures, 1,
         [] { return QualitySettings::masterTextureLimit() == 0; }},
        {"VSync0", &GUIControls::VSync0, SaveKeys::VSync, 0, [] { return QualitySettings::vSyncCount() == 0; }},
        {"VSync2", &GUIControls::VSync2, SaveKeys::VSync, 2, [] { return QualitySettings::vSyncCount() == 2; }},
        {"VSync1", &GUIControls::VSync1, SaveKeys::VSync, 1, [] { return QualitySettings::vSyncCount() == 1; }},
        {"Steering1", &GUIControls::Steering1, SaveKeys::SteeringInt, 0,
         [&] { return VehicleController::SteeringInt == 0 && MotorScript::KeyTurning && active(h.SteerArrow1) &&
                      active(h.SteerArrow2) && !h.StickControls->activeSelf(); }},
        {"Steering2", &GUIControls::Steering2, SaveKeys::SteeringInt, 1,
         [&] { return VehicleController::SteeringInt == 1 && !MotorScript::KeyTurning && !active(h.SteerArrow1) &&
                      !active(h.SteerArrow2) && h.StickControls->activeSelf(); }},
    };
    // The graphics page from the pause menu; the steering rows on the settings page.
    h.PauseButtonNew->Press();
    h.PauseGraphics->Press();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        // Goes by way of the pause menu, since the settings page is opened from there and not from
        // the graphics page.
        if (r.field == &GUIControls::Steering1) {
            h.GraphicsX->Press();
            h.PauseSettings->Press();
        }
        platform::Button* b = (h.*r.field).get();
        // ASSERT, not EXPECT: the following lines dereference the button, so the test has to stop
        // if the scene did not supply it.
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->gameObject().activeInHierarchy());
        b->Press();
        EXPECT_EQ(prefs().GetInt(r.key), r.stored);
        EXPECT_TRUE(r.applied());
        // The chosen option shows the chosen look.
        EXPECT_EQ(b->GetComponent<platform::Image>()->sprite.texture, h.Button1.texture);
    }
    // A plain first start does not write these three markers, so finding them shows that the
    // presses recorded a player's choice.
    EXPECT_EQ(prefs().GetInt(SaveKeys::SetShadowQuality), 1);
    EXPECT_EQ(prefs().GetInt(SaveKeys::SetAnisoLevel), 1);
    EXPECT_EQ(prefs().GetInt(SaveKeys::SetVSync), 1);
}

TEST_F(CoreFixture, ShadowQualityOffThenLowTurnsSoftShadowsBackOn) {
    GUIControls& h = StartPlaying();
    h.OnShadows0Click();
    EXPECT_EQ(h.Light1->shadows, platform::LightShadows::None);
    // Passing through quality 2 leaves VeryHigh behind, so the Low at the end shows that quality 1
    // sets the resolution itself.
    h.OnShadows2Click();
    EXPECT_EQ(h.Light1->shadowResolution, platform::LightShadowResolution::VeryHigh);
    h.OnShadows1Click();
    EXPECT_EQ(h.Light1->shadows, platform::LightShadows::Soft);
    EXPECT_EQ(h.Light1->shadowResolution, platform::LightShadowResolution::Low);
}

// The camera slider stores only while its own page (settings) is shown.
TEST_F(CoreFixture, CameraSliderStoresOnlyWhileTheSettingsPageShows) {
    GUIControls& h = StartPlaying();
    // Read back instead of written as a number, so the test does not depend on the default speed.
    const float before = prefs().GetFloat(SaveKeys::CameraVelocity);
    h.CameraSlider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(prefs().GetFloat(SaveKeys::CameraVelocity), before);
    h.OnPauseButtonClick();
    h.OnPauseGraphicsClick();
    // The graphics page is open now, but that is not the slider's page. Each step uses a new value
    // (0.5, 0.7, 0.9), so every call is a real change and the store shows which one was accepted.
    h.CameraSlider->SetValue(0.7f);
    EXPECT_FLOAT_EQ(prefs().GetFloat(SaveKeys::CameraVelocity), before);
    h.OnGraphicsXClick();
    h.OnPauseSettingsClick();
    h.CameraSlider->SetValue(0.9f);
    EXPECT_FLOAT_EQ(prefs().GetFloat(SaveKeys::CameraVelocity), 0.9f);
    EXPECT_FLOAT_EQ(CameraControls::CameraVelocity, 0.9f);
}

TEST_F(CoreFixture, StartScreenPagesReturnToTheStartScreen) {
    GUIControls& h = StartGame();
    // Gives the start screen time to come up before its buttons are pressed.
    Seconds(1.5f);
    ASSERT_TRUE(h.StartScreenSettings);
    h.StartScreenSettings->Press();  // the button named "Graphics"
    EXPECT_TRUE(h.Graphics->activeInHierarchy());
    h.GraphicsX->Press();
    EXPECT_FALSE(h.Graphics->activeInHierarchy());
    // From the pause menu the same close button brings that menu back; from the start screen it
    // must not. activeSelf reads the menu's own flag, so a hidden parent cannot mask a menu
    // switched on by mistake.
    EXPECT_FALSE(h.PauseMenu->activeSelf());
    h.StartScreenGraphics->Press();  // the button named "Settings"
    EXPECT_TRUE(h.Settings->activeInHierarchy());
    h.SettingsX->Press();
    EXPECT_FALSE(h.PauseMenu->activeSelf());
}

TEST_F(CoreFixture, PlayWithASaveShowsTheLoadingScreenFirst) {
    // Saves house 3 before the start, which makes this a game with a save.
    prefs().SetInt(SaveKeys::BuildingInt, 3);
    GUIControls& h = StartGame();
    Seconds(1.5f);
    h.PlayButton->Press();
    EXPECT_TRUE(h.Loading->activeSelf());
    EXPECT_TRUE(h.StartTimer);
    // No frame runs between the press and this check, so the countdown still holds its full 0.5
    // seconds.
    EXPECT_FLOAT_EQ(h.StartScreenTimer, 0.5f);
    EXPECT_FALSE(GUIControls::GamePaused);
    EXPECT_EQ(GUIControls::TimeScale, 1);
}

TEST_F(CoreFixture, RestartDropsTheMissionInProgress) {
    GUIControls& h = StartPlaying();
    // Set directly, without playing a mission. Being a static it would outlive a scene, so the
    // restart has to clear it explicitly.
    CompleteMissions::MissionsCompleting = true;
    h.OnPauseButtonClick();
    h.OnPauseRestartClick();
    EXPECT_FALSE(CompleteMissions::MissionsCompleting);
    // Checked straight after the click with no frame in between: the restart handler itself has to
    // undo the pause, for the game flag and for the sound alike.
    EXPECT_FALSE(GUIControls::GamePaused);
    EXPECT_FALSE(platform::AudioListener::pause);
}

}  // namespace
