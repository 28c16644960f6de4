// The race dialogs' buttons. Minimal for now: the races feature fills these in later.
#include "core/GUIControls.h"
#include "core/SaveKeys.h"
#include "missions/RaceScript.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/PreferenceStore.h"

void GUIControls::OnRace2XClick() {}
void GUIControls::OnRaceRestartClick() {}
void GUIControls::OnRaceXClick() {}
void GUIControls::OnExitRaceYesClick() {}
void GUIControls::OnExitRaceNoClick() {}
void GUIControls::OnRaceOverXClick() {}

// ---- Start-up step ----

// Every race won: the race markers stay hidden and the race controller off.
void GUIControls::RestoreRaceMissions() {
    if (platform::PreferenceStore::Instance().GetInt(SaveKeys::CompletedAllRaceMissions) != 1) return;
    if (RacePointred) RacePointred->SetActive(false);
    if (RaceMissionsPointred) RaceMissionsPointred->gameObject().SetActive(false);
    if (RaceController) RaceController->SetEnabled(false);
}
