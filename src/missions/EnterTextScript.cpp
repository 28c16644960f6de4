/*
 * Lets a vehicle react to the trigger volumes it drives into. OnTriggerEnter offers the volume to
 * the hint, stunt, race and story handlers in turn, and each decides by tag or name whether it
 * applies. The hint lives on shared state: EnterHintVolume raises StartEnterText and fills the
 * timer, Update counts it down, and OnExitVehicle ends it early.
 */
#include "missions/EnterTextScript.h"

#include "core/GUIControls.h"
#include "economy/CameraScript.h"
#include "missions/CompleteMissions.h"
#include "missions/CurrentWaypoint.h"
#include "missions/RaceScript.h"
#include "missions/StuntScript.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

void EnterTextScript::OnExitVehicle() {
    if (EnterText) EnterText->SetEnabled(false);
    StartEnterText = false;
    EnterTextTimer = kHintTime;
}

void EnterTextScript::CreateSound() {
    // An unset or unknown template means no sound, not an error.
    if (HitObject.empty() || !platform::Prefab::Exists(HitObject)) return;
    platform::SceneObject* copy = platform::Instantiate(HitObject, transform().position(), transform().rotation(),
                                                        nullptr, &scene());
    if (!copy) return;
    copy->SetActive(true);
    scene().Destroy(copy, kHitSoundTime);
}

void EnterTextScript::OnDisable() {
    if (StartEnterText) OnExitVehicle();
}

void EnterTextScript::Update() {
    if (!StartEnterText) return;
    EnterTextTimer -= platform::Time::deltaTime();
    if (EnterTextTimer <= 0) {
        if (EnterText) EnterText->SetEnabled(false);
        StartEnterText = false;
        EnterTextTimer = kHintTime;
    }
}

void EnterTextScript::OnTriggerEnter(platform::Collider& other) {
    if (!enabled()) return;
    const platform::SceneObject& volume = other.gameObject();
    EnterHintVolume(volume);
    EnterStuntVolume(volume.name());
    if (volume.name() == "RacePointred") EnterRacePointred();
    EnterStoryMarker(volume.name());
}

void EnterTextScript::EnterRacePointred() {
    RaceScript* track = RaceScript::Track();
    // Without a track nothing below happens, so no loading screen is left up for a race that
    // cannot start.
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
    // Added once and kept for later races with this vehicle. The Player flag makes CurrentWaypoint
    // skip the steering and take the player's branch at the finish.
    if (!gameObject().GetComponent<CurrentWaypoint>()) gameObject().AddComponent<CurrentWaypoint>()->Player = true;
}

void EnterTextScript::EnterHintVolume(const platform::SceneObject& volume) {
    if (!volume.CompareTag("ShowEnterText")) return;
    // The vehicle templates are built without the HUD: the hint is the scene's one.
    if (!EnterText)
        if (platform::SceneObject* o = scene().Find("EnterText")) EnterText = o->GetComponent<platform::Text>();
    if (EnterText) EnterText->SetEnabled(true);
    StartEnterText = true;
    // Entering again while the hint shows gives it the full 1.5 s once more.
    EnterTextTimer = kHintTime;
}

void EnterTextScript::EnterStuntVolume(const std::string& volume) {
    if (volume == "Stunt") {
        // The cast drops any fraction, so 5.5 still counts as mission 5. Outside that mission a
        // "Stunt" volume does nothing and pays no bonus.
        if (CompleteMissions::MissionsCompleting && static_cast<int>(CompleteMissions::CurrentMissionInt) == 5)
            if (CompleteMissions* story = Pointred ? Pointred.get() : CompleteMissions::Find())
                story->OnMission5Completed();
        return;
    }
    // Names of unrelated volumes arrive here as well, "Pointred" for one, so Bonus must cope with
    // names that carry no bonus.
    StuntScript::PayStunt(StuntScript::Bonus(volume));
}

void EnterTextScript::EnterStoryMarker(const std::string& volume) {
    if (volume != "Pointred") return;
    CompleteMissions* story = Pointred ? Pointred.get() : CompleteMissions::Find();
    if (!story) return;
    // The story is given the vehicle's collider, not the marker's. The vehicle's own object is
    // tried before its children; with neither, the story is not told.
    platform::Collider* own = gameObject().GetComponent<platform::Collider>();
    if (!own) own = gameObject().GetComponentInChildren<platform::Collider>();
    if (own) story->OnEnter(*own);
}
