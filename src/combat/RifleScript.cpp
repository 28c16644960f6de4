/*
 * Runs the rifle scope as a two-state switch driven by the zoom slider: any value below the
 * slider's maximum opens it through OnSetAim, and the maximum, the aim button or a mission reset
 * closes it through Close. Opening copies the follow camera's yaw and pitch into CameraX and
 * CameraY, Update turns both cameras and the player from them, and closing hands them to
 * CameraOrbit so that the view does not jump. The static IsAiming gates Update, and the static
 * SetFireRotation starts a kick that Update plays out and clears.
 */
#include "combat/RifleScript.h"

#include <algorithm>

#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "player/CameraControls.h"
#include "player/CameraOrbit.h"
#include "player/ControlScript.h"

namespace {

// A missing object or one without a canvas is passed over, so scenes lacking these canvases still
// work.
void SetCanvasOrder(platform::Scene& sc, const char* name, int order) {
    if (platform::SceneObject* o = sc.Find(name))
        if (auto* c = o->GetComponent<platform::Canvas>()) c->sortingOrder = order;
}

// Pitch read back in [0, 360) as a signed angle, so that a view tilted up continues upwards.
float SignedPitch(float x) { return x > 180 ? x - 360 : x; }

}  // namespace

void RifleScript::Start() {
    // The flag keeps a repeated Start from adding the listeners twice, which would run each
    // handler twice per event.
    if (!listening_) {
        if (RifleSlider) RifleSlider->onValueChanged.AddListener([this](float) { OnSliderClick(); });
        if (AimButton) AimButton->onClick.AddListener([this] { OnAimButtonClick(); });
        listening_ = true;
    }
    CameraVelocity = 5;
    if (!AimTexture)
        if (platform::SceneObject* o = scene().Find("AimTexture")) AimTexture = o->GetComponent<platform::Image>();
    // The resting place is saved now because OnSetAim moves the crosshair to (0, 0) and Close
    // needs somewhere to put it back.
    if (AimTexture)
        if (auto* rt = AimTexture->gameObject().GetComponent<platform::RectTransform>())
            AimTexturePos = rt->anchoredPosition();
    // The flag is static, so a value left by an earlier instance would otherwise carry over.
    IsAiming = false;
}

void RifleScript::OnEnable() {
    stateReg_ = platform::StateRegistry::Scoped("RifleScript", [this](platform::StateNode& s) {
        s.Set("IsAiming", IsAiming);
        s.Set("SetFireRotation", SetFireRotation);
        s.Set("FireRotation", FireRotation);
        s.Set("CameraVelocity", CameraVelocity);
        s.Set("CameraX", CameraX);
        s.Set("CameraY", CameraY);
        s.Set("fieldOfView", RifleCamera ? RifleCamera->fieldOfView : 0.0f);
        s.Set("RifleCameraOn", RifleCamera && RifleCamera->enabled());
        s.Set("Slider", RifleSlider ? RifleSlider->value() : 0.0f);
    });
}

// The registered callback captures this, so it must not outlast the enabled component.
void RifleScript::OnDisable() { stateReg_.Reset(); }

void RifleScript::OnSliderClick() {
    if (!RifleSlider) return;
    // 1.
    if (GUIControls::EnterCar || GUIControls::ExitCar) {
        // Getting in or out of a car keeps the scope from opening. The slider is put back without
        // notifying, or this handler would be called again from within itself.
        RifleSlider->SetValueWithoutNotify(RifleSlider->maxValue());
        return;
    }
    const float value = RifleSlider->value();
    // 2.
    if (IsAiming) {
        // Turning slows as the zoom deepens: a value of 20 gives 5 * 30/60 = 2.5, while 50 and
        // above give the full 5.
        CameraVelocity = 5 * platform::Mathf::Clamp01((value + 10) / 60);
        if (RifleCamera) RifleCamera->fieldOfView = value;
    }
    // 3.
    if (value >= RifleSlider->maxValue()) {
        if (IsAiming) {
            IsAiming = false;
            OnResetAim();
        }
    } else if (!IsAiming) {
        IsAiming = true;
        // OnSetAim leaves speed and field of view alone, so both are set from the slider right
        // after it; the first movement already shows the right zoom.
        OnSetAim();
        CameraVelocity = 5 * platform::Mathf::Clamp01((value + 10) / 60);
        if (RifleCamera) RifleCamera->fieldOfView = value;
    }
}

void RifleScript::OnAimButtonClick() {
    // A click with the scope shut does nothing. Otherwise Close also returns the slider to its
    // maximum, so slider and state agree.
    if (!IsAiming) return;
    IsAiming = false;
    OnResetAim();
}

void RifleScript::OnSetAim() {
    // 1.
    if (PlayerCamera) {
        PlayerCamera->SetEnabled(false);
        const platform::Vector3 e = PlayerCamera->transform().eulerAngles();
        // Euler angles read back a slight upward tilt as, say, 350; taken as -10 it survives the
        // clamp in Update, which would turn 350 into 80.
        CameraY = SignedPitch(e.x);
        CameraX = e.y;
    }
    if (RifleCamera) RifleCamera->SetEnabled(true);
    // 2.
    if (RifleCamera && Player)
        RifleCamera->transform().SetPosition(Player->position() + Player->TransformDirection(ScopeOffset) * ScopeScale);
    // 3.
    IsAiming = true;
    // A kick cut short by an earlier closing must not resume in the new view.
    SetFireRotation = ResetFireRotation = false;
    FireRotation = 0;
    // 4.
    if (PlayerCamera)
        if (auto* orbit = PlayerCamera->gameObject().GetComponent<CameraOrbit>()) orbit->SetEnabled(false);
    if (PlayerController) {
        if (auto* stick = PlayerController->GetComponent<ControlScript>()) stick->ResetInput();
        PlayerController->SetActive(false);
    }
    if (RifleGUI) RifleGUI->SetActive(true);
    if (WeaponButtons) WeaponButtons->SetActive(true);
    GunIK::RifleAim = true;
    // 5.
    if (AimTexture) {
        if (auto* rt = AimTexture->gameObject().GetComponent<platform::RectTransform>()) rt->SetAnchoredPosition({0, 0});
        AimTexture->SetEnabled(false);
    }
    // Both canvases are raised while the scope is open; OnResetAim sets them to -1 and 0 again.
    SetCanvasOrder(scene(), "CameraTextureCanvas", 2);
    SetCanvasOrder(scene(), "TextCanvas", 2);
}

// The shared part of both ways of closing. With restoreCrosshair false the crosshair keeps its
// present position and stays hidden if it was.
void RifleScript::Close(bool restoreCrosshair) {
    if (PlayerCamera) PlayerCamera->SetEnabled(true);
    if (RifleCamera) {
        RifleCamera->SetEnabled(false);
        RifleCamera->fieldOfView = kClosedFieldOfView;
    }
    if (PlayerCamera)
        if (auto* orbit = PlayerCamera->gameObject().GetComponent<CameraOrbit>()) {
            orbit->SetEnabled(true);
            // The orbit takes over the scope's yaw and signed pitch; with its old angles the view
            // would snap back to where it was before aiming.
            CameraOrbit::x = CameraX;
            CameraOrbit::y = CameraY;
        }
    IsAiming = SetFireRotation = ResetFireRotation = false;
    FireRotation = 0;
    if (PlayerController) PlayerController->SetActive(true);
    ControlScript::ResetControls = true;
    if (RifleGUI) RifleGUI->SetActive(false);
    if (restoreCrosshair && AimTexture) {
        if (auto* rt = AimTexture->gameObject().GetComponent<platform::RectTransform>()) rt->SetAnchoredPosition(AimTexturePos);
        AimTexture->SetEnabled(true);
    }
    // Done without notifying, so closing does not call OnSliderClick again.
    if (RifleSlider) RifleSlider->SetValueWithoutNotify(RifleSlider->maxValue());
    GunIK::RifleAim = false;
}

void RifleScript::OnResetAim() {
    Close(true);
    SetCanvasOrder(scene(), "CameraTextureCanvas", -1);
    SetCanvasOrder(scene(), "TextCanvas", 0);
}

void RifleScript::OnResetAimMissions() {
    // Judged by the scope camera rather than IsAiming, so a call with the scope shut changes
    // nothing. Unlike OnResetAim, this path leaves the canvas orders alone.
    if (!RifleCamera || !RifleCamera->enabled()) return;
    Close(false);
}

void RifleScript::Update() {
    // With the scope shut, the cameras and the player's rotation are left to others.
    if (!IsAiming) return;
    const float dt = platform::Time::deltaTime();
    // 1.
    CameraX += CameraControls::CameraX * CameraVelocity;
    CameraY -= CameraControls::CameraY * CameraVelocity;
    CameraY = std::clamp(CameraY, -80.0f, 80.0f);  // never over the top
    // 2.
    const platform::Quaternion view = platform::Quaternion::Euler(CameraY - 3 - FireRotation, CameraX, 0);
    if (RifleCamera) RifleCamera->transform().SetRotation(view);
    if (PlayerCamera) PlayerCamera->transform().SetRotation(view);
    // Only the yaw is passed on, which keeps the player upright however steep the view.
    if (Player && PlayerCamera)
        Player->SetRotation(platform::Quaternion::Euler(0, PlayerCamera->transform().eulerAngles().y, 0));
    // Placed after the player has turned, since TransformDirection depends on that rotation; done
    // earlier, the camera would trail the turn by an update.
    if (RifleCamera && Player)
        RifleCamera->transform().SetPosition(Player->position() + Player->TransformDirection(ScopeOffset) * ScopeScale);
    // 3. The kick lifts the view by k degrees and lowers it again within about 1/12 s.
    if (SetFireRotation) {
        const float fov = RifleCamera ? RifleCamera->fieldOfView : kClosedFieldOfView;
        // A wider view kicks harder: a field of view of 3 gives k = 0.5, 29 gives 1 and 55 gives
        // 1.5.
        const float k = 0.5f + platform::Mathf::Clamp01((fov - kNarrowFieldOfView) / 52);
        // Each way stops exactly at its end, so the view never lifts past k or dips below level.
        if (!ResetFireRotation) {
            // The speed scales with k, so each way takes 1/24 s whatever the zoom. With k = 1.5
            // and dt = 1/60 the kick goes 0.6, 1.2, 1.5.
            FireRotation = std::min(FireRotation + k * kKickRate * dt, k);
            if (FireRotation >= k) ResetFireRotation = true;
        } else {
            FireRotation = std::max(FireRotation - k * kKickRate * dt, 0.0f);
            // Both flags drop together, so the next shot starts on the upward half.
            if (FireRotation <= 0) SetFireRotation = ResetFireRotation = false;
        }
    }
}
