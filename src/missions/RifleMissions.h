#pragma once

#include <string>
#include <vector>

#include "core/Statics.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Button;
class Collider;
class SceneObject;
class Text;
class Transform;
}  // namespace platform

class CameraScript;
class CompleteMissions;
class GUIControls;

// Statics: one line each (see core/Statics.h).
#define RIFLEMISSIONS_STATICS(X)                                                    \
    X(int, CurrentMission, 0) /* next rifle mission 1 to 9; 10 and above: all done; 0 not read */ \
    X(bool, CompletingRifleMissions, false) /* a rifle mission is being played */    \
    X(bool, CompletedAllMissions, false)

// The nine sniper missions on "RifleMissions": child 0 is their marker, each further child one
// mission's group (entry, exit and firing-position volumes, the player's two positions, the roof
// floor, the rifle to pick up and the targets). While mission 1 is pending the story is closed.
class RifleMissions : public platform::Behaviour {
public:
    BAYSIDE_STATICS(RifleMissions, RIFLEMISSIONS_STATICS)

    static constexpr int kMissions = 9;
    static constexpr float kMissionTime = 400;  // seconds, from the start dialog
    static constexpr float kTextTime = 2.4f;    // seconds a completion text shows
    static constexpr float kLoadingTime = 0.5f;
    // Key 3 completes the running mission: a developer's shortcut, on only in scripted runs.
    static inline bool DeveloperKeys = false;

    // The mission table: kills asked, clock after the entry (0: unchanged), coins paid.
    static int RequiredKillsOf(int mission);
    static int RewardOf(int mission);
    static const char* StartTextOf(int mission);

    // ---- Scene ----
    platform::Ref<platform::SceneObject> Pointred;               // child 0
    std::vector<platform::Ref<platform::SceneObject>> Missions;  // children 1..n
    platform::Ref<platform::SceneObject> Player;
    platform::Ref<platform::SceneObject> Loading;
    platform::Ref<platform::SceneObject> RifleMissionsGUI;
    platform::Ref<platform::Text> RifleMissionsText;
    platform::Ref<platform::Button> RifleMissionsPlay;
    platform::Ref<platform::Text> CompletionText;
    platform::Ref<platform::Text> MissionTimerText;
    platform::Ref<platform::SceneObject> UpgradeRequired;
    platform::Ref<platform::Button> BuyUpgradeYes, BuyRifleX;
    platform::Ref<platform::SceneObject> WeaponBox;
    platform::Ref<CameraScript> Minimap;
    platform::Ref<platform::SceneObject> CompleteMissionsPointred, RaceMissionsPointred, Buildings;
    std::vector<platform::Ref<platform::SceneObject>> Pointreds;
    platform::AudioClipPtr Sound;  // the start dialog's play button

    // ---- State ----
    bool ShowLoading = false;
    float LoadingTimer = kLoadingTime;
    float MissionsTextTimer = 2;
    bool ShowCompletionText = false;
    float CompletionTextTimer = kTextTime;
    float MissionTimer = kMissionTime;
    bool StartMissionTimer = false;
    float TextUpdateTimer = 0;
    int TotalKills = 0, RequiredKills = 1;
    bool InWeaponStore = false;
    // The running mission's parts, found in its group when it starts.
    platform::Ref<platform::SceneObject> EnterPointred, ExitPointred, PosPointred, BuildingCubes;
    platform::Ref<platform::Transform> EnterPos, ExitPos;
    bool EnteredEnter = false, EnteredTargetPos = false, CompletedMission = false, PickedUpRifle = false;
    // Targets.
    platform::Ref<platform::SceneObject> Rifle1, Rifle2, Rifle3;
    float RifleRotation = 0;  // degrees
    platform::Ref<platform::SceneObject> Gangster1, Gangster2, GangsterCar, GangsterCar6, Heliopter8;
    std::vector<platform::Ref<platform::SceneObject>> Gangsters4, Gangsters5, Gangsters7, Gangsters9;
    bool StartMisson6Timer = false;
    float Mission6Timer = 2;
    float GangsterTimer7 = 4;
    platform::Ref<platform::SceneObject> CameraTarget;  // the minimap target last set

    // ---- Interfaces ----
    void OnEnterPointred(platform::Collider& pointred);
    virtual void OnGangsterHit();
    virtual void OnEnemyKilled();
    virtual void OnTargetEliminated();  // the gangster car blew up
    virtual void MissionOver();         // the clock ran out or the gangster car got away
    void ResetPointreds(int CompletingMission);
    void SetCameraTarget(platform::SceneObject* Target);
    void OnRifleMissionsGUIClick();
    void OnBuyRifleYesClick();
    void OnBuyRifleXClick();
    void MissionCompleted();
    // Whether the story is closed: the first rifle mission still waits.
    static bool StoryLocked();
    static RifleMissions* Find();
    // The names of its open dialogs (the start and the upgrade dialog), for the state dump.
    void AppendOpenDialogs(std::vector<std::string>& dialogs) const;

    void Start() override;
    void Update() override;

private:
    void OnEnterMission();
    void EnteredPointred();
    void EnteredTarget();
    void PickUpRifle();
    void EndOfAim();
    void Say(const char* text);
    void Loads();
    void MovePlayer(platform::Transform* to);
    void SnapPlayer();
    void ShowStoryMarker(bool show);
    void ShowRaceMarker(bool show);
    void HideGroups();
    void ResumeTime();
    void PauseTime();
    GUIControls* Hub() const;
    CompleteMissions* Story() const;
    bool OwnsHeavyRifle() const;
    platform::SceneObject* Group() const;
    bool running_ = false;    // a mission's group is out (from its start dialog to its end)
    bool failed_ = false;     // the clock ran out or the car got away: the player goes back
    bool listening_ = false;
    bool complete6_ = false;  // mission 6's car went up: done once its delay ends
};
