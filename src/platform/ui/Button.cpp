/*
 * Turns left-button clicks and direct Press calls into onClick, with one interactable check
 * covering both.
 */
#include "platform/ui/Button.h"

namespace platform {

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Press();
}

}  // namespace platform
