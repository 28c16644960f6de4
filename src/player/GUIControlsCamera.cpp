// The camera button's distance presets, the jump button and the touch-input reset.
#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "player/CameraControls.h"
#include "player/CameraOrbit.h"
#include "player/ControlScript.h"
#include "player/ThirdPersonCharacter.h"
#include "vehicles/CarScript.h"
#include "vehicles/HelicopterCameraNew.h"
#include "vehicles/VehicleCamera.h"

namespace {
struct CameraPreset {
    float orbitDistance, orbitMin, yMinLimit;
    float vehicleDistance, vehicleHeight;  // before the car's CameraMultiplier
    float heliDistance, heliHeight;
};
// Presets 1, 2, 3: middle, far, close.
constexpr CameraPreset kPresets[3] = {
    {2.0f, 0.9f, -28, 3.4f, 1.4f, 8, 5},
    {2.4f, 1.0f, -28, 4.0f, 1.6f, 10, 6},
    {1.5f, 0.75f, -30, 2.8f, 1.1f, 6, 3},
};
}  // namespace

void GUIControls::OnChangeCamClick() {
    if (GunIK::IsAiming) return;
    float m = 0;
    if (CurrentPlayer)
        if (auto* car = CurrentPlayer->GetComponent<CarScript>()) m = car->CameraMultiplier;
    if (CameraInt < 1 || CameraInt > 3) {
        CameraInt = 1;
        return;
    }
    CameraInt = CameraInt % 3 + 1;
    const CameraPreset& p = kPresets[CameraInt - 1];
    platform::SceneObject* cam = PlayerCamera ? &PlayerCamera->gameObject() : nullptr;
    if (cam) {
        if (auto* orbit = cam->GetComponent<CameraOrbit>()) {
            orbit->Distance = orbit->DistanceMax = p.orbitDistance;
            orbit->DistanceMin = p.orbitMin;
            orbit->yMinLimit = p.yMinLimit;
            CameraOrbit::PrevMin = orbit->DistanceMin;
            CameraOrbit::PrevMax = orbit->DistanceMax;
        }
        if (auto* vc = cam->GetComponent<VehicleCamera>()) {
            vc->distance = p.vehicleDistance - m;
            vc->height = p.vehicleHeight - 0.25f * m;
        }
        if (auto* hc = cam->GetComponent<HelicopterCameraNew>()) {
            hc->distance = p.heliDistance;
            hc->height = p.heliHeight;
        }
    }
    if (CarCamera) CarCamera->OnChangeCam(CameraInt);
    PlayClick();
}

void GUIControls::OnJumpButtonClick() {
    if (EnterCar || ExitCar || EnterMotor) return;
    if (PlayerC) PlayerC->UpdateJump();
    Jump = true;
}

void GUIControls::ResetInputs() {
    if (CameraControlsRef) CameraControlsRef->ResetInput();
    if (ControlScriptRef) ControlScriptRef->ResetInput();
}
