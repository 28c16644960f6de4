/*
 * Turns pointer events into press and hover counts, and those into the tint of the target graphic.
 * Each handler updates its count and then calls ApplyTint, which derives the state afresh. Counts
 * are used instead of flags so that with two fingers down, lifting one leaves the widget pressed.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace platform {

void Selectable::SetInteractable(bool on) {
    // The counts are kept, so a widget made interactable again while a finger still holds it goes
    // back to its pressed colour.
    interactable_ = on;
    ApplyTint();
}

Selectable::State Selectable::currentState() const {
    // The order sets the priority: a finger that both hovers and presses shows Pressed.
    if (!IsInteractable()) return State::Disabled;
    if (pressCount_ > 0) return State::Pressed;
    if (hoverCount_ > 0) return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (currentState()) {
        case State::Normal: c = colors.normalColor; break;
        case State::Highlighted: c = colors.highlightedColor; break;
        case State::Pressed: c = colors.pressedColor; break;
        case State::Disabled: c = colors.disabledColor; break;
    }
    g->tintColor = c * colors.colorMultiplier;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    ++pressCount_;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // OnDisable may have cleared the count while a finger was down; the zero check keeps a later
    // up from making it negative.
    if (e.button != PointerEventData::InputButton::Left || pressCount_ == 0) return;
    --pressCount_;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    ++hoverCount_;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    if (hoverCount_ > 0) --hoverCount_;
    ApplyTint();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
    // Fingers on it are forgotten: the event system sends it nothing while it is disabled.
    pressCount_ = hoverCount_ = 0;
    ApplyTint();
}

}  // namespace platform
