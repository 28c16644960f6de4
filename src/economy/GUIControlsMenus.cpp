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
        if (startShown && startCanvas) startCanvas->SetEnabled(false);
    } else {
        SetLockGUI(false);
        if (SettingsCanvas) SettingsCanvas->SetActive(false);
        if (PauseMenu) PauseMenu->SetActive(true);
        if (startShown) {
            if (startCanvas) startCanvas->SetEnabled(true);
            if (PauseMenu) PauseMenu->SetActive(false);
        }
    }
}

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
    platform::AudioListener::pause = false;
    SetGameTimeScale(1);
    GamePaused = false;
    if (CameraGUI && !VehicleControlling && !FlyingHelicopter) CameraGUI->SetActive(true);
    PlayClick();
}

void GUIControls::OnPauseGraphicsClick() {
    EnableSettingsCanvas(1);
    if (PauseMenu) PauseMenu->SetActive(false);
    if (Graphics) Graphics->SetActive(true);
    PlayClick();
}

void GUIControls::OnPauseSettingsClick() {
    EnableSettingsCanvas(1);
    if (PauseMenu) PauseMenu->SetActive(false);
    if (Settings) Settings->SetActive(true);
    PlayClick();
}

void GUIControls::OnPauseRestartClick() {
    GamePaused = false;
    platform::SceneManager::ReloadActiveScene();
    platform::AudioListener::pause = false;
    PlayClick();
}

void GUIControls::OnGraphics1Click() {
    GraphicsClicked(0);
    Prefs().SetInt(SaveKeys::SetAnisoLevel, 1);
    PlayClick();
}
void GUIControls::OnGraphics2Click() {
    GraphicsClicked(1);
    Prefs().SetInt(SaveKeys::SetAnisoLevel, 1);
    PlayClick();
}
void GUIControls::OnResolution1Click() {
    ResolutionClicked(0);
    Prefs().SetInt(SaveKeys::HQTextures, 0);
    PlayClick();
}
void GUIControls::OnResolution2Click() {
    ResolutionClicked(1);
    Prefs().SetInt(SaveKeys::HQTextures, 1);
    PlayClick();
}
// ShadowsClicked plays the click itself.
void GUIControls::OnShadows0Click() {
    ShadowsClicked(0);
    Prefs().SetInt(SaveKeys::SetShadowQuality, 1);
}
void GUIControls::OnShadows1Click() {
    ShadowsClicked(1);
    Prefs().SetInt(SaveKeys::SetShadowQuality, 1);
}
void GUIControls::OnShadows2Click() {
    ShadowsClicked(2);
    Prefs().SetInt(SaveKeys::SetShadowQuality, 1);
}

namespace {
void StoreVSync(GUIControls& g, int v) {
    Prefs().SetInt(SaveKeys::VSync, v);
    Prefs().SetInt(SaveKeys::SetVSync, 1);
    g.VSyncClicked();
    g.PlayClick();
}
}  // namespace
void GUIControls::OnVSync0Click() { StoreVSync(*this, 0); }
void GUIControls::OnVSync1Click() { StoreVSync(*this, 1); }
void GUIControls::OnVSync2Click() { StoreVSync(*this, 2); }

void GUIControls::OnSteering1Click() {
    VehicleController::SteeringInt = 0;
    Prefs().SetInt(SaveKeys::SteeringInt, 0);
    SteeringClicked(0);
    PlayClick();
}
void GUIControls::OnSteering2Click() {
    VehicleController::SteeringInt = 1;
    Prefs().SetInt(SaveKeys::SteeringInt, 1);
    SteeringClicked(1);
    PlayClick();
}

void GUIControls::OnGraphicsXClick() {
    if (Graphics) Graphics->SetActive(false);
    if (PauseMenu) PauseMenu->SetActive(true);
    platform::AudioListener::pause = true;
    SetGameTimeScale(0);
    GamePaused = true;
    EnableSettingsCanvas(0);
    PlayClick();
}

void GUIControls::OnSettingsXClick() {
    if (Settings) Settings->SetActive(false);
    if (PauseMenu) PauseMenu->SetActive(true);
    platform::AudioListener::pause = true;
    SetGameTimeScale(0);
    GamePaused = true;
    EnableSettingsCanvas(0);
    PlayClick();
}

void GUIControls::OnPrivacyPolicyClick() {
    if (OpenPrivacyPolicy) OpenPrivacyPolicy->SetActive(true);
    PlayClick();
}
void GUIControls::OnPrivacyPolicyYesClick() {
    platform::Application::OpenURL(PrivacyPolicyUrl);
    PlayClick();
}
void GUIControls::OnPrivacyPolicyNoClick() {
    if (OpenPrivacyPolicy) OpenPrivacyPolicy->SetActive(false);
    PlayClick();
}

void GUIControls::OnPlayButtonClick() {
    SceneObject* start = Child(&gameObject(), 1);
    if (SceneObject* c0 = Child(start, 0)) c0->SetActive(false);
    if (SceneObject* c1 = Child(start, 1)) c1->SetActive(true);
    if (auto* c = Get<platform::Canvas>(start)) c->SetEnabled(false);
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
    platform::AudioListener::pause = false;
    SetGameTimeScale(1);
    GamePaused = false;
    if (CameraGUI && !VehicleControlling && !FlyingHelicopter) CameraGUI->SetActive(true);
    if (ControllerGUI) ControllerGUI->SetEnabled(true);
    PlayClick();
}

void GUIControls::OnShadowsSliderClick(float value) {
    ApplyShadowDistance(value);
    Prefs().SetFloat(SaveKeys::ShadowDistance, value);
}

void GUIControls::OnSliderClick(float value) {
    if (!Graphics || !Graphics->activeInHierarchy()) return;
    Prefs().SetFloat(SaveKeys::CameraVelocity, value);
    CameraControls::CameraVelocity = value;
}

void GUIControls::OnCarsSliderClick(float value) {
    Prefs().SetFloat(SaveKeys::SpawnTimer, kSpawnTimerBase - value);
    CarSpawnScript::SpawnTimerFloat = kSpawnTimerBase - value;
    CarSpawnScript::TotalCarsInt = TotalCars();
}
