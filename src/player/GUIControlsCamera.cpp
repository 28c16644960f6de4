// The camera button's distance presets and the camera queries of the bug report.
#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "core/SaveKeys.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Slider.h"
#include "player/CameraControls.h"
#include "player/ControlScript.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "player/CameraOrbit.h"
#include "vehicles/CarScript.h"
#include "vehicles/HelicopterCameraNew.h"
#include "vehicles/VehicleCamera.h"

namespace {
// One step of the camera button, with a pair or triple of distances for each kind of camera the
// player camera object can carry.
struct CameraPreset {
    float orbitDistance, orbitMin, yMinLimit;  // metres, metres, degrees
    float vehicleDistance, vehicleHeight;      // before the car's CameraMultiplier
    float heliDistance, heliHeight;
};
// Presets 1, 2, 3: middle, far, close.
constexpr CameraPreset kPresets[3] = {
    {2.0f, 0.9f, -28, 3.4f, 1.4f, 8, 5},
    {2.4f, 1.0f, -28, 4.0f, 1.6f, 10, 6},
    {1.5f, 0.75f, -30, 2.8f, 1.1f, 6, 3},
};
// The vehicle camera comes closer and lower on small cars by a quarter of the distance change.
constexpr float kHeightPerMultiplier = 0.25f;

// True only for a component that is present and enabled. The camera object may carry several
// camera behaviours at once, so being enabled is what marks the one in use.
template <class T>
bool CameraOn(const platform::SceneObject* cam) {
    const T* c = cam ? cam->GetComponent<T>() : nullptr;
    return c && c->enabled();
}
}  // namespace

// Steps to the next preset and writes its distances into each camera behaviour found, enabled or
// not, so the choice already holds when the player changes between walking, driving and flying.
void GUIControls::OnChangeCamClick() {
    // The aiming view drives the orbit's distance and limits itself; a preset applied now would
    // overwrite them in the middle of it.
    if (GunIK::IsAiming) return;
    float m = 0;
    if (CurrentPlayer)
        if (auto* car = CurrentPlayer->GetComponent<CarScript>()) m = car->CameraMultiplier;
    // A value outside 1 to 3 is only brought back into range here; distances change with the next
    // press, which moves on to preset 2.
    if (CameraInt < 1 || CameraInt > 3) {
        CameraInt = 1;
        return;
    }
    // Cycles 1, 2, 3, 1: from 3, 3 % 3 + 1 gives 1.
    CameraInt = CameraInt % 3 + 1;
    const CameraPreset& p = kPresets[CameraInt - 1];
    if (platform::SceneObject* cam = PlayerCamera ? &PlayerCamera->gameObject() : nullptr) {
        if (auto* orbit = cam->GetComponent<CameraOrbit>()) {
            orbit->Distance = orbit->DistanceMax = p.orbitDistance;
            orbit->DistanceMin = p.orbitMin;
            orbit->yMinLimit = p.yMinLimit;
            // CameraOrbit::Update eases back to these limits when aiming ends. Left at their
            // former values, they would bring the previous preset's range back.
            CameraOrbit::PrevMin = orbit->DistanceMin;
            CameraOrbit::PrevMax = orbit->DistanceMax;
        }
        if (auto* vc = cam->GetComponent<VehicleCamera>()) {
            // With a multiplier of 0.4, preset 2 gives a distance of 4.0 - 0.4 = 3.6 and a height
            // of 1.6 - 0.1 = 1.5. Without a CarScript m stays 0 and the table applies unchanged.
            vc->distance = p.vehicleDistance - m;
            vc->height = p.vehicleHeight - kHeightPerMultiplier * m;
        }
        if (auto* hc = cam->GetComponent<HelicopterCameraNew>()) {
            hc->distance = p.heliDistance;
            hc->height = p.heliHeight;
        }
    }
    if (CarCamera) CarCamera->OnChangeCam(CameraInt);
    PlayClick();
}

platform::Vector3 GUIControls::CameraPos() const {
    return PlayerCamera ? PlayerCamera->transform().position() : platform::Vector3{};
}

platform::Vector3 GUIControls::CameraRotation() const {
    return PlayerCamera ? PlayerCamera->transform().localEulerAngles() : platform::Vector3{};
}

// Tests the cameras in a fixed order and the first enabled one decides. The result can be null
// even then, for instance when the orbit camera has no Player set.
platform::SceneObject* GUIControls::CameraTarget() const {
    const platform::SceneObject* cam = PlayerCamera ? &PlayerCamera->gameObject() : nullptr;
    if (CameraOn<CameraOrbit>(cam)) {
        const CameraOrbit* orbit = cam->GetComponent<CameraOrbit>();
        return orbit->Player.get();
    }
    if (CameraOn<VehicleCamera>(cam)) {
        const VehicleCamera* vc = cam->GetComponent<VehicleCamera>();
        return vc->playerCar ? &vc->playerCar->gameObject() : CurrentPlayer.get();
    }
    if (platform::SceneObject* rifle = scene().Find("RifleCamera"))
        if (CameraOn<platform::Camera>(rifle)) return rifle;
    // The helicopter itself, looked up by name: a query must not add objects to the scene,
    // least of all one named "Helicopter", which the vehicle switch looks up.
    if (CameraOn<HelicopterCameraNew>(cam)) return scene().Find("Helicopter");
    return nullptr;
}

// Supplies a name even when the helicopter camera is active but no such object was found. The
// other two cameras are ruled out again because a null target may also come from them.
std::string GUIControls::CameraTargetName() const {
    if (const platform::SceneObject* t = CameraTarget()) return t->name();
    const platform::SceneObject* cam = PlayerCamera ? &PlayerCamera->gameObject() : nullptr;
    if (CameraOn<HelicopterCameraNew>(cam) && !CameraOn<CameraOrbit>(cam) && !CameraOn<VehicleCamera>(cam))
        return "Helicopter";
    return std::string();
}

// A zero vector means there is no vehicle to measure: either no target or the player on foot.
platform::Vector3 GUIControls::GetCarScale() const {
    const platform::SceneObject* t = CameraTarget();
    if (!t || t->name() == "Player") return platform::Vector3{};
    return t->transform().localScale();
}

// ---- Start-up steps ----

// Preset 2, then the button once: the game starts at preset 3 with its distances set.
void GUIControls::SetCameraPreset() {
    // Aiming must be off at this point, or the click returns early and leaves preset 2 selected
    // with no distances applied.
    CameraInt = 2;
    OnChangeCamClick();
}

void GUIControls::RestoreCameraSpeed() {
    auto& prefs = platform::PreferenceStore::Instance();
    if (CameraSlider) {
        CameraSlider->SetMinValue(0.1f);
        CameraSlider->SetMaxValue(3);
    }
    // A stored 0 counts as no setting and becomes 1, before the slider and CameraControls read it.
    if (prefs.GetFloat(SaveKeys::CameraVelocity) == 0) prefs.SetFloat(SaveKeys::CameraVelocity, 1);
    if (CameraSlider) CameraSlider->SetValue(prefs.GetFloat(SaveKeys::CameraVelocity));
    CameraControls::CameraVelocity = prefs.GetFloat(SaveKeys::CameraVelocity);
    // ResetInputs works through these two references and skips a null one, so it has no effect on
    // the sticks until they are filled in here.
    CameraControlsRef = gameObject().GetComponentInChildren<CameraControls>(true);
    ControlScriptRef = gameObject().GetComponentInChildren<ControlScript>(true);
    CameraControls::Multiplier01 = 1;
}
