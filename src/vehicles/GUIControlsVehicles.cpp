// Entering and leaving vehicles on the hub. Minimal for now: the vehicle features fill these in later.
#include "core/GUIControls.h"

void GUIControls::OnSwitchCarClick() {}
void GUIControls::OnEnterCar() {}
void GUIControls::OnExitCar() {}
void GUIControls::OnEnterMotor() {}
void GUIControls::OnExitMotor() {}
