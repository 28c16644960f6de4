// The race dialogs' buttons. Minimal for now: the races feature fills these in later.
#include "core/GUIControls.h"

void GUIControls::OnRace2XClick() {}
void GUIControls::OnRaceRestartClick() {}
void GUIControls::OnRaceXClick() {}
void GUIControls::OnExitRaceYesClick() {}
void GUIControls::OnExitRaceNoClick() {}
void GUIControls::OnRaceOverXClick() {}
