// Applying the graphics and control settings. Start-up and the settings pages share these.
#include <algorithm>

#include "core/GUIControls.h"
#include "core/SaveKeys.h"
#include "platform/math/Mathf.h"
#include "platform/services/RemoteConfig.h"
#include "platform/ui/Slider.h"
#include "world/CarSpawnScript.h"
#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/MotorScript.h"
#include "vehicles/VehicleController.h"

using platform::QualitySettings;

namespace {

// Defaults of the remote configuration, used when the service has no value.
constexpr int kRemoteShadowQuality = 0;
constexpr int kRemoteAnisoLimitCPU = 10000;
constexpr int kRemoteCPUResMin = 1000;
constexpr int kRemoteSteeringInt = 1;

// Traffic density from device power: CPUTotal mapped linearly between these processor totals
// onto the slider, then kept within [CarSpawnLimit1, 0.9] so no device gets no or full traffic.
constexpr float kTrafficCpuLow = -2900;
// A CPUTotal of 5550 lies halfway between the two totals, (5550 + 2900) / 16900, and so gives a
// slider position of 0.5.
constexpr float kTrafficCpuHigh = 14000;
constexpr float kTrafficMax = 0.9f;
// A higher slider value means a shorter interval: 0.9 gives 1.5 and 0.3 gives 2.1. The same
// subtraction turns a stored interval back into a slider value.
constexpr float kSpawnTimerBase = 2.4f;  // stored interval = 2.4 - slider value

}  // namespace

// The button whose index equals chosen gets the sprite Button1, the others get Button2. A null
// button is skipped but keeps its index, so the order of the group must match the option numbers.
// A chosen value outside the group leaves no button selected.
void GUIControls::SelectOption(const std::vector<Ref<platform::Button>>& group, int chosen) {
    for (int i = 0; i < static_cast<int>(group.size()); ++i) {
        if (!group[static_cast<size_t>(i)]) continue;
        if (auto* img = group[static_cast<size_t>(i)]->gameObject().GetComponent<platform::Image>())
            img->sprite = i == chosen ? Button1 : Button2;
    }
}

// Both a player's choice and RestoreShadowQuality come through here. Soft shadows are set first
// and 0 then turns them off, so going from 0 back to 1 or 2 brings the shadows back. Any other
// number keeps soft shadows at the resolution the light already has.
void GUIControls::ShadowsClicked(int Quality) {
    SelectOption({Shadows0, Shadows1, Shadows2}, Quality);
    if (Light1) {
        Light1->shadows = platform::LightShadows::Soft;
        if (Quality == 2)
            Light1->shadowResolution = platform::LightShadowResolution::VeryHigh;
        else if (Quality == 1)
            Light1->shadowResolution = platform::LightShadowResolution::Low;
        else if (Quality == 0)
            Light1->shadows = platform::LightShadows::None;
    }
    // The choice is stored even when the scene has no Light1, so it is there for the next start.
    platform::PreferenceStore::Instance().SetInt(SaveKeys::ShadowQuality, Quality);
    PlayClick();
}

void GUIControls::ApplyShadowDistance(float distance) { QualitySettings::SetShadowDistance(distance); }

// Any non-zero Quality counts as on for the button and the filtering, while the number itself is
// stored as given.
void GUIControls::GraphicsClicked(int Quality) {
    SelectOption({Graphics1, Graphics2}, Quality != 0 ? 1 : 0);
    QualitySettings::SetAnisotropicFiltering(Quality != 0 ? platform::AnisotropicFiltering::ForceEnable
                                                          : platform::AnisotropicFiltering::Disable);
    platform::PreferenceStore::Instance().SetInt(SaveKeys::AnisoLevel, Quality);
}

// Only 1 means full resolution. Nothing is stored here, which lets RestoreTextureResolution force
// half resolution and leave the player's choice alone; a caller that wants the choice kept must
// write HQTextures itself.
void GUIControls::ResolutionClicked(int HQ) {
    int limit = HQ == 1 ? 0 : 1;  // mip levels dropped: 0 full resolution, 1 half
    if (QualitySettings::masterTextureLimit() != limit) QualitySettings::SetMasterTextureLimit(limit);
    SelectOption({Resolution1, Resolution2}, HQ == 1 ? 1 : 0);
}

// Takes its value from the store, not from a parameter, so the VSync key must be written before
// the call, as RestoreVSync does.
void GUIControls::VSyncClicked() {
    int v = platform::PreferenceStore::Instance().GetInt(SaveKeys::VSync);
    // A stored number without a button of its own changes neither the sync count nor the
    // selection.
    if (v < 0 || v > 2) return;
    QualitySettings::SetVSyncCount(v);
    SelectOption({VSync0, VSync1, VSync2}, v);
}

// The two statics are set before the early return, so a choice made on foot is already in place
// when the player next drives. The on-screen controls are touched only while a vehicle other than
// the helicopter is being driven.
void GUIControls::SteeringClicked(int SteeringInt) {
    bool stick = SteeringInt != 0;
    SelectOption({Steering1, Steering2}, stick ? 1 : 0);
    VehicleController::SteeringInt = stick ? 1 : 0;
    MotorScript::KeyTurning = !stick;
    if (!VehicleControlling || FlyingHelicopter) return;
    if (CurrentPlayer && CurrentPlayer->CompareTag("Motor")) {
        // On a motorbike its own arrows follow KeyTurning; the car's, in the same place, stay hidden.
        SetInputButtons(0);
    } else {
        // Arrows and stick exclude each other: the arrows show exactly when the stick does not.
        if (SteerArrow1) SteerArrow1->gameObject().SetActive(!stick);
        if (SteerArrow2) SteerArrow2->gameObject().SetActive(!stick);
    }
    if (StickControls) {
        StickControls->SetActive(stick);
        if (stick)
            if (platform::Transform* knob = StickControls->transform().GetChild(0)) {
                // The knob is the stick's first child. It is made visible and put back to the
                // centre, so the stick does not reappear with an offset from its last use.
                if (auto* img = knob->gameObject().GetComponent<platform::Image>()) img->SetEnabled(true);
                if (auto* rt = knob->gameObject().GetComponent<platform::RectTransform>()) rt->SetAnchoredPosition({0, 0});
            }
    }
}

// ---- Start-up steps: the stored settings, or first-run values from the device and the
// remote configuration ----

void GUIControls::RestoreShadowQuality() {
    auto& prefs = platform::PreferenceStore::Instance();
    int q = prefs.GetInt(SaveKeys::ShadowQuality);
    // While this flag is 0 the remote value replaces the stored quality. ShadowsClicked then
    // writes whatever was applied back to the store.
    if (prefs.GetInt(SaveKeys::SetShadowQuality) == 0) {
        SetShadowQuality(platform::RemoteConfig::Instance().GetInt("ShadowQuality", kRemoteShadowQuality));
        q = ShadowQuality();
    }
    ShadowsClicked(q);
}

void GUIControls::RestoreShadowDistance() {
    auto& prefs = platform::PreferenceStore::Instance();
    // A distance of 0 counts as not set and becomes 50.
    if (prefs.GetFloat(SaveKeys::ShadowDistance) == 0) prefs.SetFloat(SaveKeys::ShadowDistance, 50);
    float d = prefs.GetFloat(SaveKeys::ShadowDistance);
    // The slider's limits bound the distance that is applied: with a maximum of 40, the default of
    // 50 is applied as 40. Without a slider the stored distance is used as it is.
    if (ShadowsSlider) d = std::clamp(d, ShadowsSlider->minValue(), ShadowsSlider->maxValue());
    ApplyShadowDistance(d);
    if (ShadowsSlider) ShadowsSlider->SetValue(d);
}

void GUIControls::RestoreTextureFiltering() {
    auto& prefs = platform::PreferenceStore::Instance();
    int a = prefs.GetInt(SaveKeys::AnisoLevel);
    if (prefs.GetInt(SaveKeys::SetAnisoLevel) == 0) {
        SetAnisoLimitCPU(platform::RemoteConfig::Instance().GetInt("AnisoLimitCPU", kRemoteAnisoLimitCPU));
        // Needs CPUTotal, so MeasureProcessorTotal must have run. With the default limit, 8
        // processors at 2000 MHz give 16000 and switch the filtering on; 4 at 1800 MHz give 7200
        // and keep the stored value.
        if (CPUTotal >= AnisoLimitCPU()) a = 1;
    }
    GraphicsClicked(a);
}

void GUIControls::RestoreCarLimit() {
    auto& prefs = platform::PreferenceStore::Instance();
    // A count of 0 is taken as not set, so a stored limit of zero cars does not survive a start.
    if (prefs.GetInt(SaveKeys::TotalCars) == 0) prefs.SetInt(SaveKeys::TotalCars, 5);
}

void GUIControls::ApplyTrafficDensity() {
    auto& prefs = platform::PreferenceStore::Instance();
    SetCarSpawnLimit1(0.3f);
    // A CPUTotal of 0 maps to about 0.17 and is raised to 0.3; 14000 maps to 1 and is cut to 0.9.
    float p = std::clamp(platform::Mathf::InverseLerp(kTrafficCpuLow, kTrafficCpuHigh, static_cast<float>(CPUTotal)),
                         CarSpawnLimit1(), kTrafficMax);
    float s = prefs.GetFloat(SaveKeys::SpawnTimer);
    // A stored interval wins over the device's power. It is used unchanged and the slider only
    // follows it: an interval of 1.8 puts the slider at 0.6.
    if (s != 0) {
        if (CarsSlider) CarsSlider->SetValue(kSpawnTimerBase - s);
        CarSpawnScript::SpawnTimerFloat = s;
        CarSpawnScript::TotalCarsInt = TotalCars();
        return;
    }
    // Without a slider the position is the slider value itself (a 0..1 range).
    float value = p;
    if (CarsSlider) {
        CarsSlider->SetNormalizedValue(p);
        // The value is read back because the slider may have a range other than 0..1, and the
        // interval is based on its value, not on its position.
        value = CarsSlider->value();
    }
    CarSpawnScript::SpawnTimerFloat = kSpawnTimerBase - value;
    // Storing the first result means that later starts take the branch above and no longer depend
    // on CPUTotal.
    prefs.SetFloat(SaveKeys::SpawnTimer, kSpawnTimerBase - value);
    CarSpawnScript::TotalCarsInt = TotalCars();
}

void GUIControls::RestoreVSync() {
    auto& prefs = platform::PreferenceStore::Instance();
    // Must come before VSyncClicked, which reads this key.
    if (prefs.GetInt(SaveKeys::SetVSync) == 0) prefs.SetInt(SaveKeys::VSync, 1);
    VSyncClicked();
}

// Weak devices run at half resolution without changing the setting.
void GUIControls::RestoreTextureResolution() {
    auto& prefs = platform::PreferenceStore::Instance();
    if (prefs.GetInt(SaveKeys::SetTextureQuality) == 0) {
        // The flag is set together with the default, so full resolution is put in once and a later
        // choice is not overwritten.
        prefs.SetInt(SaveKeys::SetTextureQuality, 1);
        prefs.SetInt(SaveKeys::HQTextures, 1);
    }
    ResolutionClicked(prefs.GetInt(SaveKeys::HQTextures));
    SetCPUResMin(platform::RemoteConfig::Instance().GetInt("CPUResMin", kRemoteCPUResMin));
    // Runs after the stored choice has been applied, because the last call decides both the
    // texture limit and the selected button.
    if (CPUTotal <= CPUResMin()) ResolutionClicked(0);
}

void GUIControls::RestoreSteering() {
    auto& prefs = platform::PreferenceStore::Instance();
    int steering = prefs.GetInt(SaveKeys::SteeringInt);
    if (prefs.GetInt(SaveKeys::SetSteeringInt) == 0) {
        SetSetSteeringInt(platform::RemoteConfig::Instance().GetInt("SteeringInt", kRemoteSteeringInt));
        steering = SetSteeringInt();
        prefs.SetInt(SaveKeys::SetSteeringInt, 1);
    }
    SteeringClicked(steering);
    VehicleController::SteeringInt = steering;
}
