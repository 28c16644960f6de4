/*
 * Turns one finger on a touch area into a movement vector for the rest of the game. A press
 * records the finger and centres the stick; Update then looks up that finger's position and passes
 * it to Follow, which moves the knob and writes the shared Input. Release either zeroes Input at
 * once or, while aiming, starts a fade that Update carries through over the next frames.
 */
#include "player/ControlScript.h"

#include "combat/GunIK.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using platform::Vector2;
using platform::Vector3;

namespace {
// Below this length a fading stick snaps to rest.
constexpr float kFadeRest = 0.1f;
}  // namespace

void ControlScript::Start() {
    if (platform::SceneObject* knob = scene().Find("Controller")) {
        Controller = knob->GetComponent<platform::RectTransform>();
        ControllerImage = knob->GetComponent<platform::Image>();
    }
    StartPos = transform().position();
    SetBool = ResetControls = SetData = SetCarInput = false;
    // A finger held through a scene reload never lifts on this scene's stick: without this the
    // player would walk on with the old scene's vector until the stick is touched again.
    Input = Vector3{};
    InputX = 0;
}

void ControlScript::OnPointerDown(platform::PointerEventData& e) {
    data = e.pointerId;
    lastFingerPos_ = e.position;
    if (ControllerImage) ControllerImage->SetEnabled(true);
    if (!SetBool) {
        // The stick centres wherever the finger lands.
        StartPos = Vector3(e.position.x, e.position.y, StartPos.z);
        if (Controller) Controller->transform().SetPosition(Vector3(e.position.x, e.position.y, Controller->transform().position().z));
        SetBool = true;
    }
    SetData = true;
}

void ControlScript::OnPointerUp(platform::PointerEventData& e) {
    if (ControllerImage) ControllerImage->SetEnabled(false);
    SetBool = false;
    if (GunIK::IsAiming) {
        LerpVector = true;  // the aiming walk slows to a stop
    } else {
        LerpVector = false;
        Input = Vector3{};
        InputX = 0;
    }
}

void ControlScript::Follow(Vector2 p) {
    const Vector2 centre(StartPos.x, StartPos.y);
    Vector2 knob = p;
    const Vector2 d = p - centre;
    // Beyond kRange the knob stays on the rim in the finger's direction: a finger 80 pixels right
    // of the centre puts it at 50 and gives x = 1, while one at 25 pixels gives 0.5.
    if (d.magnitude() >= kRange) knob = centre + d.normalized() * kRange;
    if (Controller) {
        platform::Transform& t = Controller->transform();
        t.SetPosition(Vector3(knob.x, knob.y, t.position().z));
    }
    const Vector2 v = (knob - centre) / kRange;
    Input = Vector3(v.x, v.y, 0);
    if (SetCarInput) InputX = Input.x;
}

void ControlScript::Update() {
    if (SetBool && SetData && data) {
        // When the event system has no entry for the finger, the last known position stands in and
        // the deflection holds.
        if (platform::EventSystem* es = platform::EventSystem::current())
            if (const platform::PointerEventData* p = es->pointer(*data)) lastFingerPos_ = p->position;
        Follow(lastFingerPos_);
    }
    // Handled after Follow, so a reset request overrides the deflection just written this frame;
    // clearing SetBool keeps the stick at rest until a new press.
    if (ResetControls) {
        Input = Vector3{};
        data.reset();
        SetBool = false;
        ResetControls = false;
    }
    if (LerpVector) {
        // A full deflection shrinks to 0.6, 0.36, 0.216, 0.13, then 0.078, which is under
        // kFadeRest and ends the fade on the fifth frame. Without the snap the vector would linger
        // at ever smaller values.
        Input = Vector3::Lerp(Input, Vector3{}, 1.0f - kFadeKeep);
        InputX = Input.x;
        if (Input.magnitude() < kFadeRest) {
            Input = Vector3{};
            InputX = 0;
            LerpVector = false;
        }
    }
}

void ControlScript::ResetInput() {
    Input = Vector3{};
    InputX = 0;
    data.reset();
    SetBool = false;
    ResetControls = false;
}
