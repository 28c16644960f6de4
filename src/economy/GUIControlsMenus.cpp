// The pause menu, the graphics and settings pages and the start screen's buttons.
#include "core/GUIControls.h"
#include "core/HubLookup.h"
#include "core/SaveKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Application.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "missions/CompleteMissions.h"
#include "player/CameraControls.h"
#include "player/CameraOrbit.h"
#include "vehicles/VehicleController.h"
#include "world/CarSpawnScript.h"

using namespace HubLookup;
using platform::SceneObject;

namespace {
platform::PreferenceStore& Prefs() { return platform::PreferenceStore::Instance(); }
constexpr float kSpawnTimerBase = 2.4f;  // stored interval = 2.4 - slider value
}  // namespace

// Rows are found by name but the buttons in them by position, so reordering a row in the scene
// changes which option each button stands for. WireHudAndMenus attaches handlers to these fields,
// so they must be filled before it runs.
void GUIControls::InitializeButtons() {
    SceneObject* page = Child(Graphics.get(), 0);
    if (!page) return;
    SceneObject* textures = Named(page, "Textures");
    Graphics1 = Get<platform::Button>(Child(textures, 0));
    Graphics2 = Get<platform::Button>(Child(textures, 1));
    SceneObject* resolution = Named(page, "Resolution");
    Resolution1 = Get<platform::Button>(Child(resolution, 0));
    Resolution2 = Get<platform::Button>(Child(resolution, 1));
    SceneObject* shadows = Named(page, "ShadowQuality");
    Shadows0 = Get<platform::Button>(Child(shadows, 0));
    Shadows1 = Get<platform::Button>(Child(shadows, 1));
    Shadows2 = Get<platform::Button>(Child(shadows, 2));
    ShadowsSlider = Get<platform::Slider>(Child(Named(page, "Distance"), 0));
    SceneObject* vsync = Named(page, "VSync");
    VSync0 = Get<platform::Button>(Child(vsync, 0));
    VSync1 = Get<platform::Button>(Child(vsync, 1));
    VSync2 = Get<platform::Button>(Child(vsync, 2));
    GraphicsX = Get<platform::Button>(Named(page, "X"));
}

// Serves both ways into the settings pages, the pause menu and the start screen. Which one the
// player came from is read from whether the start screen object is active.
void GUIControls::EnableSettingsCanvas(int enable) {
    SceneObject* start = Child(&gameObject(), 1);
    bool startShown = start && start->activeSelf();
    auto* startCanvas = Get<platform::Canvas>(start);
    if (enable == 1) {
        SetLockGUI(true);
        if (SettingsCanvas) {
            SettingsCanvas->SetActive(true);
            if (auto* c = SettingsCanvas->GetComponent<platform::Canvas>()) c->SetEnabled(true);
        }
        // Only the canvas goes off. The object stays active, and that is how the closing call
        // later knows to return to the start screen.
        if (startShown && startCanvas) startCanvas->SetEnabled(false);
    } else {
        SetLockGUI(false);
        if (SettingsCanvas) SettingsCanvas->SetActive(false);
        // The pause menu is the usual way back; the start screen case below hides it again.
        if (PauseMenu) PauseMenu->SetActive(true);
        if (startShown) {
            if (startCanvas) startCanvas->SetEnabled(true);
            if (PauseMenu) PauseMenu->SetActive(false);
        }
    }
}

namespace {
// Back to play from a menu: sound, time and the on-foot camera controls return.
void Unpause(GUIControls& g) {
    platform::AudioListener::pause = false;
    GUIControls::SetGameTimeScale(1);
    GUIControls::GamePaused = false;
    // OnPauseButtonClick hides CameraGUI whatever the player is doing, so the driving and flying
    // cases are sorted out here on the way back.
    if (g.CameraGUI && !GUIControls::VehicleControlling && !GUIControls::FlyingHelicopter) g.CameraGUI->SetActive(true);
}

// From the pause menu to one page of the settings canvas.
void OpenPage(GUIControls& g, SceneObject* page) {
    // This does not hide the pause menu, so that is done next.
    g.EnableSettingsCanvas(1);
    if (g.PauseMenu) g.PauseMenu->SetActive(false);
    if (page) page->SetActive(true);
    g.PlayClick();
}

// From a page of the settings canvas back to the pause menu, still paused.
void ClosePage(GUIControls& g, SceneObject* page) {
    if (page) page->SetActive(false);
    if (g.PauseMenu) g.PauseMenu->SetActive(true);
    platform::AudioListener::pause = true;
    GUIControls::SetGameTimeScale(0);
    GUIControls::GamePaused = true;
    // Has to come after the pause menu is shown above: if the page was opened from the start
    // screen, this call hides that menu again and brings the start screen back. The game stays
    // paused in both cases, and from the start screen it is OnPlayButtonClick that lets time run
    // again.
    g.EnableSettingsCanvas(0);
    g.PlayClick();
}
}  // namespace

// The counterpart of Unpause: whatever is stopped or hidden here has to be restored there.
void GUIControls::OnPauseButtonClick() {
    if (PauseMenu) PauseMenu->SetActive(true);
    SetGameTimeScale(0);
    GamePaused = true;
    platform::AudioListener::pause = true;
    if (CameraGUI) CameraGUI->SetActive(false);
    PlayClick();
}

void GUIControls::OnPauseResumeClick() {
    if (PauseMenu) PauseMenu->SetActive(false);
    Unpause(*this);
    PlayClick();
}

void GUIControls::OnPauseGraphicsClick() { OpenPage(*this, Graphics.get()); }
void GUIControls::OnPauseSettingsClick() { OpenPage(*this, Settings.get()); }

// These flags are static and do not belong to a scene object, so reloading the scene is not relied
// on to clear them.
void GUIControls::OnPauseRestartClick() {
    GamePaused = false;
    platform::SceneManager::ReloadActiveScene();
    platform::AudioListener::pause = false;
    CompleteMissions::MissionsCompleting = false;
    PlayClick();
}

void GUIControls::OnQuitClick() {
    PlayClick();
    platform::Application::Quit();
}

// One helper per option row; the Set* keys record that the player has chosen at all.
namespace {
// Only the mark that a choice was made is written here; the chosen level goes to GraphicsClicked.
void StoreGraphics(GUIControls& g, int quality) {
    g.GraphicsClicked(quality);
    Prefs().SetInt(SaveKeys::SetAnisoLevel, 1);
    g.PlayClick();
}
// The stored value is the choice itself, 0 or 1, and no separate mark is written for this row.
void StoreResolution(GUIControls& g, int hq) {
    g.ResolutionClicked(hq);
    Prefs().SetInt(SaveKeys::HQTextures, hq);
    g.PlayClick();
}
// ShadowsClicked plays the click itself.
void StoreShadows(GUIControls& g, int quality) {
    g.ShadowsClicked(quality);
    Prefs().SetInt(SaveKeys::SetShadowQuality, 1);
}
void StoreVSync(GUIControls& g, int v) {
    // VSyncClicked takes no argument, unlike the calls in the other rows, so the choice is stored
    // before it is called. Keep that order.
    Prefs().SetInt(SaveKeys::VSync, v);
    Prefs().SetInt(SaveKeys::SetVSync, 1);
    g.VSyncClicked();
    g.PlayClick();
}
// The static changes steering in the running game, and the stored key keeps the choice beyond it.
void StoreSteering(GUIControls& g, int steering) {
    VehicleController::SteeringInt = steering;
    Prefs().SetInt(SaveKeys::SteeringInt, steering);
    g.SteeringClicked(steering);
    g.PlayClick();
}
}  // namespace
// These button names count from 1 while the values count from 0, so the second button passes 1.
// The shadow and VSync names already count from 0 and match their values.
void GUIControls::OnGraphics1Click() { StoreGraphics(*this, 0); }
void GUIControls::OnGraphics2Click() { StoreGraphics(*this, 1); }
void GUIControls::OnResolution1Click() { StoreResolution(*this, 0); }
void GUIControls::OnResolution2Click() { StoreResolution(*this, 1); }
void GUIControls::OnShadows0Click() { StoreShadows(*this, 0); }
void GUIControls::OnShadows1Click() { StoreShadows(*this, 1); }
void GUIControls::OnShadows2Click() { StoreShadows(*this, 2); }
void GUIControls::OnVSync0Click() { StoreVSync(*this, 0); }
void GUIControls::OnVSync1Click() { StoreVSync(*this, 1); }
void GUIControls::OnVSync2Click() { StoreVSync(*this, 2); }
void GUIControls::OnSteering1Click() { StoreSteering(*this, 0); }
void GUIControls::OnSteering2Click() { StoreSteering(*this, 1); }

// Both pages close the same way, whether they were opened from the pause menu or from the start
// screen.
void GUIControls::OnGraphicsXClick() { ClosePage(*this, Graphics.get()); }
void GUIControls::OnSettingsXClick() { ClosePage(*this, Settings.get()); }

void GUIControls::OnPrivacyPolicyClick() {
    if (OpenPrivacyPolicy) OpenPrivacyPolicy->SetActive(true);
    PlayClick();
}
// The question stays on screen after the address is opened; the No button takes it away.
void GUIControls::OnPrivacyPolicyYesClick() {
    platform::Application::OpenURL(PrivacyPolicyUrl);
    PlayClick();
}
void GUIControls::OnPrivacyPolicyNoClick() {
    if (OpenPrivacyPolicy) OpenPrivacyPolicy->SetActive(false);
    PlayClick();
}

// Leaves the start screen by one of two routes. With a saved house the loading screen goes up and
// StartScreenTimer is set to 0.5; without one the camera is reset, the timer is 0 and the GUI is
// locked. StartTimer is set on both routes.
void GUIControls::OnPlayButtonClick() {
    SceneObject* start = Child(&gameObject(), 1);
    if (SceneObject* c0 = Child(start, 0)) c0->SetActive(false);
    if (SceneObject* c1 = Child(start, 1)) c1->SetActive(true);
    if (auto* c = Get<platform::Canvas>(start)) c->SetEnabled(false);
    // Any stored value but 0 counts as a save here, without the range check that the minimap
    // makes.
    if (Prefs().GetInt(SaveKeys::BuildingInt) != 0) {
        // A save exists: the loading screen covers the jump into the house.
        if (auto* c = Get<platform::Canvas>(Child(&gameObject(), 0))) c->SetEnabled(true);
        if (Loading) Loading->SetActive(true);
        StartScreenTimer = 0.5f;
        StartTimer = true;
    } else {
        CameraOrbit::ResetCameraPos = true;
        if (Loading) Loading->SetActive(false);
        ShowLoading = false;
        StartTimer = true;
        StartScreenTimer = 0;
        SetLockGUI(true);
    }
    // Needed on both routes: closing a settings page opened from the start screen leaves time and
    // sound stopped.
    Unpause(*this);
    if (ControllerGUI) ControllerGUI->SetEnabled(true);
    PlayClick();
}

// Takes effect at once and is stored as it stands, unlike the car slider, whose value is turned
// round first.
void GUIControls::OnShadowsSliderClick(float value) {
    ApplyShadowDistance(value);
    Prefs().SetFloat(SaveKeys::ShadowDistance, value);
}

// The camera slider lives on the settings page: it stores only while that page is shown, so the
// value start-up puts on it is not stored again.
void GUIControls::OnSliderClick(float value) {
    // The state of the parents counts too, so a page left active under a hidden parent is treated
    // as closed.
    if (!Settings || !Settings->activeInHierarchy()) return;
    Prefs().SetFloat(SaveKeys::CameraVelocity, value);
    CameraControls::CameraVelocity = value;
}

// A higher slider means a shorter interval: 0.4 gives 2.0 and 1.4 gives 1.0. The same result goes
// to the store and to the running spawner, and TotalCars is asked last, when both hold the new
// value.
void GUIControls::OnCarsSliderClick(float value) {
    Prefs().SetFloat(SaveKeys::SpawnTimer, kSpawnTimerBase - value);
    CarSpawnScript::SpawnTimerFloat = kSpawnTimerBase - value;
    CarSpawnScript::TotalCarsInt = TotalCars();
}

// ---- Start-up steps: wiring of the HUD, the pause menu, its pages and the start screen ----

// The vehicle controls stay on until they are hidden again, so that their buttons can be found.
void GUIControls::FindGraphicsPageButtons() {
    if (Canvas) Canvas->SetActive(true);
    InitializeButtons();
}

// The button and slider fields must be filled before this runs, those of the graphics page by
// FindGraphicsPageButtons. The handlers keep a bare pointer to this object, so none of them may
// fire after it is gone.
void GUIControls::WireHudAndMenus() {
    OnClick(PauseButtonNew, [this] { OnPauseButtonClick(); });
    OnClick(CameraButton, [this] { OnChangeCamClick(); });
    OnClick(JumpButtonNew, [this] { OnJumpButtonClick(); });
    OnClick(SwitchCarButton, [this] { OnSwitchCarClick(); });
    OnClick(PauseResume, [this] { OnPauseResumeClick(); });
    OnClick(PauseGraphics, [this] { OnPauseGraphicsClick(); });
    OnClick(PauseSettings, [this] { OnPauseSettingsClick(); });
    OnClick(PauseRestart, [this] { OnPauseRestartClick(); });
    OnClick(PauseQuit, [this] { OnQuitClick(); });
    OnClick(Graphics1, [this] { OnGraphics1Click(); });
    OnClick(Graphics2, [this] { OnGraphics2Click(); });
    OnClick(VSync0, [this] { OnVSync0Click(); });
    OnClick(VSync1, [this] { OnVSync1Click(); });
    OnClick(VSync2, [this] { OnVSync2Click(); });
    OnClick(Shadows0, [this] { OnShadows0Click(); });
    OnClick(Shadows1, [this] { OnShadows1Click(); });
    OnClick(Shadows2, [this] { OnShadows2Click(); });
    OnClick(GraphicsX, [this] { OnGraphicsXClick(); });
    OnClick(SettingsX, [this] { OnSettingsXClick(); });
    OnClick(Resolution1, [this] { OnResolution1Click(); });
    OnClick(Resolution2, [this] { OnResolution2Click(); });
    OnClick(Steering1, [this] { OnSteering1Click(); });
    OnClick(Steering2, [this] { OnSteering2Click(); });
    OnClick(WatchVideoYes, [this] { OnWatchVideoYesClick(); });
    OnClick(WatchVideoNo, [this] { OnWatchVideoNoClick(); });
    OnClick(WeaponButton, [this] { OnWeaponButtonClick(); });
    OnClick(AimButton, [this] { OnAimButtonClick(); });
    // Sliders hand over their new value. Buttons pass nothing, which is why each option button
    // above has a handler of its own.
    OnChange(ShadowsSlider, [this](float v) { OnShadowsSliderClick(v); });
    OnChange(CameraSlider, [this](float v) { OnSliderClick(v); });
    OnChange(CarsSlider, [this](float v) { OnCarsSliderClick(v); });
}

// Finds and wires the start screen in one step, so unlike the menus it needs no earlier lookup.
// Without a start screen or a privacy question in the scene, that part is skipped.
void GUIControls::WireStartScreen() {
    if (StartScreen) {
        SceneObject* s = StartScreen.get();
        PlayButton = Get<platform::Button>(Named(s, "Play"));
        PrivacyPolicy = Get<platform::Button>(Named(s, "PrivacyPolicy"));
        // The field names run crosswise to the scene names: StartScreenSettings holds the button
        // called Graphics, and StartScreenGraphics the one called Settings. The handlers below
        // follow the scene names, so each button opens the page it is called after.
        StartScreenSettings = Get<platform::Button>(Named(s, "Graphics"));
        StartScreenGraphics = Get<platform::Button>(Named(s, "Settings"));
        StartScreenQuit = Get<platform::Button>(Named(s, "Quit"));
        OnClick(PlayButton, [this] { OnPlayButtonClick(); });
        OnClick(PrivacyPolicy, [this] { OnPrivacyPolicyClick(); });
        // The pause menu's handlers serve here as well, because EnableSettingsCanvas notices that
        // the start screen is showing and returns to it.
        OnClick(StartScreenSettings, [this] { OnPauseGraphicsClick(); });
        OnClick(StartScreenGraphics, [this] { OnPauseSettingsClick(); });
        OnClick(StartScreenQuit, [this] { OnQuitClick(); });
    }
    if (OpenPrivacyPolicy) {
        // Yes and No are found by position, children 1 and 2, so swapping them in the scene would
        // swap what they do.
        PrivacyPolicyYes = Get<platform::Button>(Child(OpenPrivacyPolicy.get(), 1));
        PrivacyPolicyNo = Get<platform::Button>(Child(OpenPrivacyPolicy.get(), 2));
        OnClick(PrivacyPolicyYes, [this] { OnPrivacyPolicyYesClick(); });
        OnClick(PrivacyPolicyNo, [this] { OnPrivacyPolicyNoClick(); });
    }
}
