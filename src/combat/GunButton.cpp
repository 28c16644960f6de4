#include "combat/GunButton.h"

#include "combat/GunIK.h"

void GunButton::OnPointerDown(platform::PointerEventData&) { GunIK::GunButtonClicked = true; }
void GunButton::OnPointerUp(platform::PointerEventData&) { GunIK::GunButtonClicked = false; }
// A button hidden under a held finger gets no pointer up: firing stops with it.
void GunButton::OnDisable() { GunIK::GunButtonClicked = false; }
