// Applying the graphics and control settings. Start-up and the settings pages share these.
#include "core/GUIControls.h"
#include "core/SaveKeys.h"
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

void GUIControls::SelectOption(const std::vector<Ref<platform::Button>>& group, int chosen) {
    for (int i = 0; i < static_cast<int>(group.size()); ++i) {
        if (!group[static_cast<size_t>(i)]) continue;
        if (auto* img = group[static_cast<size_t>(i)]->gameObject().GetComponent<platform::Image>())
            img->sprite = i == chosen ? Button1 : Button2;
    }
}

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
    platform::PreferenceStore::Instance().SetInt(SaveKeys::ShadowQuality, Quality);
    PlayClick();
}

void GUIControls::ApplyShadowDistance(float distance) { QualitySettings::SetShadowDistance(distance); }

void GUIControls::GraphicsClicked(int Quality) {
    SelectOption({Graphics1, Graphics2}, Quality != 0 ? 1 : 0);
    QualitySettings::SetAnisotropicFiltering(Quality != 0 ? platform::AnisotropicFiltering::ForceEnable
                                                          : platform::AnisotropicFiltering::Disable);
    platform::PreferenceStore::Instance().SetInt(SaveKeys::AnisoLevel, Quality);
}

void GUIControls::ResolutionClicked(int HQ) {
    int limit = HQ == 1 ? 0 : 1;  // mip levels dropped: 0 full resolution, 1 half
    if (QualitySettings::masterTextureLimit() != limit) QualitySettings::SetMasterTextureLimit(limit);
    SelectOption({Resolution1, Resolution2}, HQ == 1 ? 1 : 0);
}

void GUIControls::VSyncClicked() {
    int v = platform::PreferenceStore::Instance().GetInt(SaveKeys::VSync);
    if (v < 0 || v > 2) return;
    QualitySettings::SetVSyncCount(v);
    SelectOption({VSync0, VSync1, VSync2}, v);
}

void GUIControls::SteeringClicked(int SteeringInt) {
    bool stick = SteeringInt != 0;
    SelectOption({Steering1, Steering2}, stick ? 1 : 0);
    VehicleController::SteeringInt = stick ? 1 : 0;
    MotorScript::KeyTurning = !stick;
    if (!VehicleControlling || FlyingHelicopter) return;
    if (SteerArrow1) SteerArrow1->gameObject().SetActive(!stick);
    if (SteerArrow2) SteerArrow2->gameObject().SetActive(!stick);
    if (StickControls) {
        StickControls->SetActive(stick);
        if (stick)
            if (platform::Transform* knob = StickControls->transform().GetChild(0)) {
                if (auto* img = knob->gameObject().GetComponent<platform::Image>()) img->SetEnabled(true);
                if (auto* rt = knob->gameObject().GetComponent<platform::RectTransform>()) rt->SetAnchoredPosition({0, 0});
            }
    }
}
