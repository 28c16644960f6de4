#include "missions/EnterTextScript.h"

#include "core/GUIControls.h"
#include "economy/CameraScript.h"
#include "missions/CurrentWaypoint.h"
#include "missions/RaceScript.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

void EnterTextScript::OnTriggerEnter(platform::Collider& other) {
    if (!enabled()) return;
    if (other.gameObject().name() == "RacePointred") EnterRacePointred();
}

void EnterTextScript::EnterRacePointred() {
    RaceScript* track = RaceScript::Track();
    if (!track) return;
    track->SetEnabled(true);
    GUIControls::ShowLoading = true;
    GUIControls::SetLoadingCanvas = true;
    track->StartRace1(&gameObject());
    track->SetRaceCollider(1);
    if (RaceScript* marker = RaceScript::Marker()) marker->ResetShowMissionsTimer();
    RaceScript::InRace = true;
    if (GUIControls* hub = GUIControls::Find()) {
        if (auto* map = hub->gameObject().GetComponent<CameraScript>()) map->ShowPointred1(false);
        hub->ShowPointred(0);  // once on the grid, the start marker has done its work
    }
    if (!gameObject().GetComponent<CurrentWaypoint>()) gameObject().AddComponent<CurrentWaypoint>()->Player = true;
}
