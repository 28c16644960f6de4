// The hub's start-up: runs once on every load of the game scene, reloads included. The steps
// run in this exact order (later steps read what earlier ones stored); each is defined in the
// file of its subsystem.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/GUIControls.h"
#include "core/HubLookup.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "economy/AdsScript.h"
#include "missions/RaceScript.h"
#include "player/CameraOrbit.h"

using namespace HubLookup;
using platform::SceneObject;

namespace {

constexpr GUIControls::StartUpStep kStartUpSteps[] = {
    &GUIControls::StartTimeRunning,
    &GUIControls::FindGraphicsPageButtons,  // with the vehicle controls shown until they are hidden
    &GUIControls::MeasureProcessorTotal,
    &GUIControls::WireHudAndMenus,
    &GUIControls::WireStartScreen,
    &GUIControls::WireResultDialogs,
    &GUIControls::HideVehicleControls,
    &GUIControls::KeepClicksThroughPause,
    &GUIControls::SetCameraPreset,
    &GUIControls::RestoreShadowQuality,
    &GUIControls::RestoreShadowDistance,
    &GUIControls::RestoreTextureFiltering,
    &GUIControls::RestoreCoins,
    &GUIControls::ResetModeStatics,
    &GUIControls::FindSceneObjects,
    &GUIControls::RestoreCameraSpeed,
    &GUIControls::RestoreCarLimit,
    &GUIControls::ApplyTrafficDensity,
    &GUIControls::FindPlayerControllers,
    &GUIControls::ApplyTallScreenLayout,
    &GUIControls::HideSteeringStick,
    &GUIControls::WireBugReport,
    &GUIControls::ShowStartScreen,
    &GUIControls::RestoreRaceMissions,
    &GUIControls::StartAdverts,
    &GUIControls::RestoreVSync,
    &GUIControls::ReportStats,
    &GUIControls::RestoreLevel,
    &GUIControls::RestoreHealth,
    &GUIControls::ResetKillReward,
    &GUIControls::FillWeaponStore,
    &GUIControls::EnableMotorSteps,
    &GUIControls::ResetHelicopter,
    &GUIControls::RestoreTextureResolution,
    &GUIControls::RestoreSteering,
    &GUIControls::StopOceanDrain,
    &GUIControls::PlaceStartVehicle,
    &GUIControls::UpdateCoinsText,  // the engine layer has no performance reporting to switch off
};

// Screens taller than this height/width ratio (4:3 tablets) move the top buttons.
constexpr float kTallScreenRatio = 0.63f;

void SetAnchored(platform::SceneObject* o, platform::Vector2 p) {
    if (!o) return;
    if (auto* rt = o->GetComponent<platform::RectTransform>()) rt->SetAnchoredPosition(p);
}

}  // namespace

void GUIControls::StartUp() {
    for (StartUpStep step : kStartUpSteps) (this->*step)();
}

// Counts and frequencies come from outside (the device, --cpu): the product is held within an
// int, and a negative reading counts as 0.
int GUIControls::MeasureCPUTotal() {
    const int64_t total = int64_t{platform::Device::ProcessorCount()} * platform::Device::ProcessorFrequencyMHz();
    return static_cast<int>(std::clamp<int64_t>(total, 0, std::numeric_limits<int>::max()));
}

void GUIControls::StartTimeRunning() { SetGameTimeScale(1); }

void GUIControls::MeasureProcessorTotal() { CPUTotal = MeasureCPUTotal(); }

// Clicks still sound while a dialog has paused all audio.
void GUIControls::KeepClicksThroughPause() {
    if (Audio) Audio->SetIgnoreListenerPause(true);
}

// Every new scene starts with the player on foot (the table's start values). The motorbike
// mount's flags are cleared too: a reload during a mount would otherwise keep running the
// mount steps on references of the old scene and refuse the jump button.
void GUIControls::ResetModeStatics() {
    ResetStaticsForSceneStart();
    ExitMotor = false;
    CurrentPlayer = Player;
    StuntTextTimer = 2;
    LoadingTimer = 1;
}

void GUIControls::FindSceneObjects() {
    platform::Scene& sc = scene();
    Race = sc.Find("Race");
    RaceController = Race ? Race->GetComponent<RaceScript>() : nullptr;
    RacePointred = sc.Find("RacePointred");
    if (SceneObject* m = sc.Find("RaceMissionsPointred")) RaceMissionsPointred = m->GetComponent<RaceScript>();
    if (SceneObject* mph = sc.Find("MPHText")) MPHText = mph->GetComponent<platform::Text>();
    if (SceneObject* o = sc.Find("CarDoorAudio")) CarDoorAudio = o->GetComponent<platform::AudioSource>();
    if (SceneObject* o = sc.Find("WieldAudio")) WieldAudio = o->GetComponent<platform::AudioSource>();
    Ads = sc.FindObjectOfType<AdsScript>(true);
    SetWeaponStoreButtonPos(0);
}

void GUIControls::ApplyTallScreenLayout() {
    float ratio = static_cast<float>(platform::Screen::height()) / static_cast<float>(platform::Screen::width());
    if (ratio <= kTallScreenRatio) return;
    SetAnchored(HubLookup::ObjectOf(PauseButtonNew), {-450, -55});
    SetAnchored(HubLookup::ObjectOf(CameraButton), {-450, -165});
    SetAnchored(HubLookup::ObjectOf(SwitchCarButton), {-450, -285});
    SetAnchored(HubLookup::ObjectOf(CoinsText), {100, -34});
}

void GUIControls::ShowStartScreen() {
    SceneObject* gameCanvas = Child(&gameObject(), 0);
    SceneObject* startCanvas = Child(&gameObject(), 1);
    SceneObject* camObject = PlayerCamera ? &PlayerCamera->gameObject() : nullptr;
    SceneObject* camChild = Child(camObject, 0);
    if (EnableStartscreen) {
        if (auto* c = Get<platform::Canvas>(gameCanvas)) c->SetEnabled(false);
        if (startCanvas) startCanvas->SetActive(true);
        if (CameraCanvas) CameraCanvas->SetEnabled(false);
        if (camChild) camChild->SetActive(false);
        // The start-screen view: over the open ground, looking along +x at the player.
        if (camObject) {
            camObject->transform().SetPosition({-70, 14, 14});
            camObject->transform().SetEulerAngles({0, 90, 0});
        }
        CameraOrbit::SetPos = false;
        StartScreenTimer = 0.5f;
        SetGameTimeScale(1);
        FreezeTimer = 1;
        StartFreezeTimer = true;
    } else {
        CameraOrbit::SetPos = true;
        if (camChild) camChild->SetActive(true);
        if (StartScreen) StartScreen->SetActive(false);
    }
}
