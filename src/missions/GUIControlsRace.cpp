// The race dialogs, the race start marker and the end of a race (the hub's side of the races).
#include "core/GUIControls.h"
#include "core/HubLookup.h"
#include "core/SaveKeys.h"
#include "economy/CameraScript.h"
#include "missions/CompleteMissions.h"
#include "missions/RaceScript.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "vehicles/CarScript.h"
#include "vehicles/VehicleController.h"

using platform::SceneObject;

namespace {

// Missing objects are skipped, so callers can pass a dialog reference without checking it, and
// SetActive is called just on a real change.
void Show(SceneObject* o, bool show) {
    if (o && o->activeSelf() != show) o->SetActive(show);
}

// The car braked to a stop at the finish: handbrake on, drag by its speed.
void BrakeCar(SceneObject* car) {
    if (!car) return;
    // ExitCar doubles as the mark of a finished race: OnRaceCompleted returns early while it is
    // set, and LeaveCarAt clears it.
    if (auto* ctl = car->GetComponent<VehicleController>()) ctl->ExitCar = true;
    // The speed is read once, here: at 20 the drag becomes 4 and stays there while the car slows;
    // a standing car gets 0.
    if (auto* body = car->GetComponent<platform::RigidBody>()) body->SetDrag(0.2f * body->velocity().magnitude());
}

void DestroyOpponents(platform::Scene& s) {
    // The children go, but "SpawnedCars" itself stays in the scene.
    if (SceneObject* spawned = s.Find("SpawnedCars"))
        for (platform::Transform* c : spawned->transform().children()) s.Destroy(&c->gameObject());
}

}  // namespace

int GUIControls::GetRaceReward(int Pos) {
    switch (Pos) {
        case 1: return 5000;
        case 2: return 3000;
        case 3: return 1000;
        case 4: return 500;
        default: return 0;
    }
}

// Shows the result and stores the reward without paying it; the coins are added when the player
// closes the dialog or restarts. A Pos below 1 stands for a result measured in speed: it shows mph
// in place of a position and earns 5000, overriding the 0 that GetRaceReward gives.
void GUIControls::OnRaceCompleted(int Pos, int mph) {
    RaceScript* track = RaceScript::Track();
    SceneObject* car = track && track->CurrentPlayer ? track->CurrentPlayer.get() : CurrentPlayer.get();
    // BrakeCar below sets ExitCar, so a second call for the same finish stops here and leaves the
    // reward and texts alone.
    if (car)
        if (auto* ctl = car->GetComponent<VehicleController>(); ctl && ctl->ExitCar) return;
    Show(RaceCompleted.get(), true);
    RaceReward = GetRaceReward(Pos);
    if (Pos < 1) {
        RaceReward = 5000;
        if (RaceScript* marker = RaceScript::Marker()) marker->ResetShowMissionsTimer();
    }
    // A race already paid through a restart replays for nothing.
    if (RaceScript::PaidMission != 0 && RaceScript::PaidMission == RaceScript::CurrentMission) RaceReward = 0;
    if (RacePositionText)
        RacePositionText->text = Pos < 1 ? "MPH: " + std::to_string(mph) : "Position: " + std::to_string(Pos);
    if (RaceRewardText) RaceRewardText->text = "Reward: " + std::to_string(RaceReward);
    BrakeCar(car);
    if (track) {
        if (track->TextPos) track->TextPos->SetEnabled(false);
        if (track->TextCompletions) track->TextCompletions->SetEnabled(false);
        track->Race = false;
    }
}

void GUIControls::OnRaceOver() {
    // Whichever dialog came first stays. CurrentWaypoint reports every opponent from third place
    // on, so a fourth finisher, or a third one arriving after the player's finish, changes
    // nothing.
    if ((RaceOver && RaceOver->activeSelf()) || (RaceCompleted && RaceCompleted->activeSelf())) return;
    Show(RaceOver.get(), true);
    RaceScript* track = RaceScript::Track();
    BrakeCar(track && track->CurrentPlayer ? track->CurrentPlayer.get() : CurrentPlayer.get());
    if (track) track->Race = false;
    RaceScript::ShowOtherMarkers(true);
}

// Works in two independent halves: first the player gets out if he is driving, then he is moved to
// the place. On foot just the second half runs; with a null place he stays where he is.
void GUIControls::LeaveCarAt(SceneObject* place) {
    SceneObject* car = CurrentPlayer.get();
    if (VehicleControlling && car && car != Player.get()) {
        // Undoes BrakeCar, or the car would keep its handbrake and drag the next time it is
        // driven.
        if (auto* ctl = car->GetComponent<VehicleController>()) ctl->ExitCar = false;
        if (auto* body = car->GetComponent<platform::RigidBody>()) body->SetDrag(0);
        // Raised for the ExitCar1 call alone; the exit flags are all lowered straight after it.
        SetExitPlayer = true;
        ExitCar1();
        SetExitPlayer = SetExitPlayerX = SetExitVelocity = false;
        ExitCar = false;
        if (Player) CurrentPlayer = Player.get();
    }
    if (Player && place) {
        Player->transform().SetPositionAndRotation(place->transform().position(), platform::Quaternion::identity());
        // Speed from before the move must not carry over to the new place.
        if (auto* body = Player->GetComponent<platform::RigidBody>()) body->SetVelocity({});
    }
}

// Takes the reward and moves on to the next race mission. The player leaves the car before the
// track is switched off and the cars are destroyed.
void GUIControls::OnRaceXClick() {
    PlayClick();
    RaceScript* track = RaceScript::Track();
    RaceScript* marker = RaceScript::Marker();
    SceneObject* place = nullptr;
    if (track)
        if (platform::Transform* p = track->transform().Find("RacePlayerPos")) place = &p->gameObject();
    LeaveCarAt(place);
    Show(RaceCompleted.get(), false);
    ShowLoading = true;
    TotalCoins = AddSaturated(TotalCoins, RaceReward);
    // Zeroed once added, so the same reward cannot be paid again by a later click.
    RaceReward = 0;
    UpdateCoinsText();
    if (Race2X) Race2X->SetInteractable(true);
    if (track) {
        track->SetRaceCollider(0);
        track->SetEnabled(false);
    }
    RaceScript::CurrentMission += 1;
    // The next mission has not been paid yet, so its first finish earns the full reward.
    RaceScript::PaidMission = 0;
    // Closing mission 5 makes the number 6, which marks the whole series as done.
    if (RaceScript::CurrentMission > 5) RaceScript::CompletedAllMissions = true;
    SetEnterExitButton(false);
    RaceScript::CompletingRaceMissions = false;
    DestroyOpponents(scene());
    if (marker) {
        marker->DestroyCars();
        marker->ResetPointreds();
        marker->SetCameraTarget();
        marker->Race = false;
    }
    if (auto* map = gameObject().GetComponent<CameraScript>()) map->ResetTextures(1);
    RaceScript::InRace = false;
    // The race mission is over: the other activities open again (or they would wait for the
    // next activity to show them).
    RaceScript::ShowOtherMarkers(true);
}

// Pays the reward and runs the same mission again. Finishing second pays 3000 and records the
// mission in PaidMission; the next finish then sets RaceReward to 0, and the record stays until
// OnRaceXClick clears it.
void GUIControls::OnRaceRestartClick() {
    PlayClick();
    if (RaceScript* track = RaceScript::Track()) track->RestartRace();
    Show(RaceCompleted.get(), false);
    ShowLoading = true;
    TotalCoins = AddSaturated(TotalCoins, RaceReward);
    // Paid once: the replay of this mission pays nothing, or one race could be farmed.
    if (RaceReward > 0) RaceScript::PaidMission = RaceScript::CurrentMission;
    RaceReward = 0;
    UpdateCoinsText();
    if (Race2X) Race2X->SetInteractable(true);
}

void GUIControls::OnRace2XClick() {
    ShowRaceVideo(0);
    ShowRace2XVideo = true;  // the video doubles the race's reward
    PlayClick();
}

// Abandons a race, for both the exit dialog and the lost one. Neither the coins nor CurrentMission
// change, so the same mission is still the next to play.
void GUIControls::EndRace() {
    RaceScript* track = RaceScript::Track();
    RaceScript* marker = RaceScript::Marker();
    SceneObject* place = nullptr;
    if (track)
        if (platform::Transform* p = track->transform().Find("RacePlayerPos")) place = &p->gameObject();
    // Time may still be scaled by the dialog that led here; the No answer resets it in the same
    // way.
    SetGameTimeScale(1);
    LeaveCarAt(place);
    ShowLoading = true;
    if (marker) {
        marker->ResetPointreds();
        marker->DestroyCars();
        marker->SetCameraTarget();
        marker->Race = false;
    }
    RaceScript::InRace = false;
    DestroyOpponents(scene());
    auto* map = gameObject().GetComponent<CameraScript>();
    if (map) map->ResetTextures(1);
    if (CompleteMissions* story = CompleteMissions::Find()) {
        if (map) {
            // The story marker returns to the map just while story missions remain, and the map's
            // target is then set back to it.
            map->ShowPointred1(!CompleteMissions::CompletedAllMissions);
            if (!CompleteMissions::CompletedAllMissions) map->PointredTarget = &story->gameObject().transform();
        }
    }
    if (MPHText) MPHText->SetEnabled(false);
    RaceScript::ShowOtherMarkers(true);
    if (track) {
        track->Race = false;
        // All the start flags go down together, so a race left during its start does not carry on
        // from there next time.
        track->StartRace = track->StartRaceTimer = track->StartCanvasTimer = track->ShowVelocityText = false;
        track->RaceTimer = RaceScript::kRaceTimer;
        if (track->Canvas) track->Canvas->SetActive(true);
        if (track->RaceCanvas) track->RaceCanvas->SetActive(false);
        track->SetRaceCollider(0);
        track->SetEnabled(false);
    }
    SetEnterExitButton(false);
}

void GUIControls::OnExitRaceYesClick() {
    PlayClick();
    Show(ExitRace.get(), false);
    EndRace();
}

void GUIControls::OnExitRaceNoClick() {
    PlayClick();
    Show(ExitRace.get(), false);
    SetGameTimeScale(1);
}

void GUIControls::OnRaceOverXClick() {
    PlayClick();
    Show(RaceOver.get(), false);
    EndRace();
}

// Zero hides the marker whatever the state. Any other value can show it, but if the conditions
// fail the marker is left as it was, not hidden.
void GUIControls::ShowPointred(int show) {
    SceneObject* marker = RacePointred.get();
    if (!marker) return;
    // Renderers and collider switch together, so a hidden marker cannot be driven into. The object
    // itself stays active.
    auto set = [marker](bool on) {
        if (auto* r = marker->GetComponent<platform::MeshRenderer>()) r->SetEnabled(on);
        for (platform::MeshRenderer* r : marker->GetComponentsInChildren<platform::MeshRenderer>(true)) r->SetEnabled(on);
        if (auto* c = marker->GetComponent<platform::Collider>()) c->SetEnabled(on);
    };
    if (show == 0) {
        set(false);
        return;
    }
    if (!RaceScript::CompletingRaceMissions) return;
    const int mission = RaceScript::CurrentMission;
    const SceneObject* car = CurrentPlayer.get();
    const auto* body = car ? car->GetComponent<CarScript>() : nullptr;
    // Missions 2, 4 and 5 take any car. The others, such as 1 and 3, need one whose
    // RaceMissionCarInt equals the mission number; on foot there is no CarScript to match.
    if ((body && body->RaceMissionCarInt == mission) || mission == 2 || mission == 4 || mission == 5) set(true);
}

// ---- Start-up step ----

// Every race won: the race markers stay hidden and the race controller off.
void GUIControls::RestoreRaceMissions() {
    if (platform::PreferenceStore::Instance().GetInt(SaveKeys::CompletedAllRaceMissions) != 1) return;
    // The whole object goes off here, whereas ShowPointred switches just its components and so
    // cannot bring it back.
    if (RacePointred) RacePointred->SetActive(false);
    if (RaceMissionsPointred) RaceMissionsPointred->gameObject().SetActive(false);
    if (RaceController) RaceController->SetEnabled(false);
}
