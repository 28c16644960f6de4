#include "player/CameraControls.h"

#include <algorithm>
#include <cmath>

#include "combat/GunIK.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

using platform::Mathf;

namespace {
// Full-screen-width drag scaling: a drag of a tenth of the screen in one frame gives full turn.
constexpr float kDragGain = 100.0f;
// Turn input at full deflection before the player's speed setting.
constexpr float kTurnScale = 15.0f;
}  // namespace

void CameraControls::Start() {
    if (platform::SceneObject* p = scene().Find("Player")) Player = &p->transform();
    Multiplier01 = Mathf::Clamp(Multiplier01, 0.3f, 2.0f);
    ScreenW = Mathf::Clamp(static_cast<float>(platform::Screen::width()), 100.0f, 4000.0f);
    // A drag held through a scene reload never lifts on this scene's look area: without this
    // the camera would keep turning by the old scene's last drag.
    CameraX = CameraY = 0;
    LookRateX = LookRateY = 0;
}

void CameraControls::OnPointerDown(platform::PointerEventData& e) {
    data = e.pointerId;
    SetBool = true;
}

void CameraControls::OnPointerUp(platform::PointerEventData&) {
    CameraX = CameraY = 0;
    SetBool = false;
}

float CameraControls::TurnFromDrag(float d, float w) {
    const float r = d / w;
    const float s = Mathf::Clamp(Mathf::Sign(d) * kDragGain * r * r, -1.0f, 1.0f);
    return s * kTurnScale * CameraVelocity * Multiplier01;
}

void CameraControls::ApplyDrag(platform::Vector2 d) {
    if (d.x == 0 && d.y == 0) {
        CameraX = CameraY = 0;
    } else {
        if (d.x != 0) CameraX = TurnFromDrag(d.x, ScreenW);
        if (d.y != 0) CameraY = TurnFromDrag(d.y, ScreenW);
    }
    if (LockAim && d.magnitude() > kUnlockDrag) {
        if (Player)
            if (GunIK* gun = Player->gameObject().GetComponent<GunIK>()) gun->ResetLock();
        LockAim = false;
    }
}

namespace {
float LookAxis(const char* name) {
    const float v = platform::Input::GetAxis(name);
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

void CameraControls::Update() {
    LookRateX = LookAxis(kLookAxisX) * kLookYawRate * CameraVelocity;
    LookRateY = LookAxis(kLookAxisY) * kLookPitchRate * CameraVelocity;
    if (!SetBool || !data) return;
    platform::Vector2 d;
    if (platform::EventSystem* es = platform::EventSystem::current())
        if (const platform::PointerEventData* p = es->pointer(*data)) d = p->delta;
    ApplyDrag(d);
}

void CameraControls::OnDisable() { LookRateX = LookRateY = 0; }

void CameraControls::ResetInput() {
    SetBool = false;
    data.reset();
    CameraX = CameraY = 0;
    LookRateX = LookRateY = 0;
}
