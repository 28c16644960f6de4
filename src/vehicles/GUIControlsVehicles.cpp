// Motorbike mount and dismount on the hub. Minimal for now: the motorbike feature fills these in.
#include "core/GUIControls.h"

void GUIControls::OnEnterMotor() {}
void GUIControls::OnExitMotor() {}
