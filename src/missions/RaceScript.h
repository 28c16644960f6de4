#pragma once

#include <string>
#include <vector>

#include "core/Statics.h"

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Collider;
class SceneObject;
class Text;
class Transform;
}  // namespace platform

class CameraScript;
class CompleteMissions;
class CurrentWaypoint;
class GUIControls;

// Statics: one line each (see core/Statics.h).
#define RACESCRIPT_STATICS(X)                                                            \
    X(int, CurrentMission, 0) /* the next race mission 1 to 5; 6 and above: all won */   \
    X(bool, CompletingRaceMissions, false) /* a race mission is taken */                \
    X(bool, InRace, false) /* a race on the track is under way */                       \
    X(bool, CompletedAllMissions, false)                                                \
    X(int, TotalCars, 0) /* opponents spawned for the current race */                   \
    X(bool, DrivingCar1, false) /* the player drives race mission 1's car */            \
    X(bool, DrivingCar3, false) /* the player drives race mission 3's car */            \
    X(bool, DrivingCar, false) /* the player drives a car (race markers show) */           \
    X(int, PaidMission, 0) /* the race mission a restart already paid: replays pay nothing */

// The races. Two of these run them: the marker controller (MissionsPointred) on
// "RaceMissionsPointred" offers the five race missions in order, with their goal text, car,
// guidance and 300 s clock; the track controller on "Race" places the player's car on the
// grid, spawns up to three opponents, counts down, keeps the live position and lap, and
// runs the speed challenge of mission 2. The result dialogs belong to the hub.
class RaceScript : public platform::Behaviour {
public:
    BAYSIDE_STATICS(RaceScript, RACESCRIPT_STATICS)

    static constexpr float kMissionTime = 300;  // seconds from taking a mission to finishing
    static constexpr float kRaceTimer = 3.9f;   // countdown "3", "2", "1", "GO"
    static constexpr float kChallengeMph = 140;  // mission 2

    bool MissionsPointred = false;  // the role: marker controller, else track controller
    bool Race = false;              // a race is running
    bool StartRace = false;         // placing the car and the opponents on the grid
    bool ResetVelocity = false;
    float ResetVelocityTimer = 0.3f;
    bool StartCanvasTimer = false;
    float CanvasTimer = 0.5f;
    bool StartRaceTimer = false;
    float RaceTimer = kRaceTimer;
    bool ShowVelocityText = false;
    bool ShowMissionsTimer = false;
    float MissionsTimer = kMissionTime;
    bool StartTextTimer = false;
    float MissionsTextTimer = 3;
    int PlayerPos = 1;
    int TotalCarsCompleted = 0;
    int MaxCompletions = 2;  // laps per race
    std::vector<platform::Ref<CurrentWaypoint>> Cars;

    // ---- Scene ----
    platform::Ref<platform::Transform> StartPos;
    platform::Ref<platform::SceneObject> CurrentPlayer;  // the player's car
    platform::Ref<platform::SceneObject> RacePointred, RaceMissionsPointred;
    platform::Ref<platform::Collider> RaceCollider;  // closes the track during races
    std::vector<platform::Ref<platform::Transform>> SpawnPoints;
    std::vector<platform::Ref<platform::SceneObject>> RaceCars;  // opponent templates (inactive), named by their prefab
    platform::Ref<platform::SceneObject> SpawnedCars;
    platform::Ref<platform::SceneObject> Canvas, RaceCanvas;
    platform::Ref<platform::Text> TimerText, TextPos, TextCompletions, MissionsText, RaceMissionsText;
    platform::Ref<platform::SceneObject> Buildings;
    platform::Ref<CompleteMissions> Pointred;
    std::string Race1Car, Race3Car;  // mission car templates
    platform::Ref<platform::SceneObject> Race1CarPos, Race3CarPos;  // where they are copied
    platform::Vector3 Race1ArrowOffset{0, 2.5f, 0}, Race3ArrowOffset{0, 2.5f, 0};
    platform::Ref<platform::SceneObject> SpawnedCar1, SpawnedCar3;
    platform::Ref<CameraScript> Minimap;
    platform::Ref<GUIControls> GUI;

    // The goal text of a race mission.
    static std::string GoalText(int mission);
    // The player's place: 1 + the opponents whose progress is ahead of the player's.
    static int Position(const std::vector<CurrentWaypoint*>& cars);
    int PlayerPosition() const;
    CurrentWaypoint* PlayerWaypoint() const;
    // The track controller of the scene, or null.
    static RaceScript* Track();
    static RaceScript* Marker();

    void StartRace1(platform::SceneObject* Player);
    void SetRaceCollider(int Show);
    void ResetShowMissionsTimer();
    void ResetPointreds();
    void SetCameraTarget();
    void DestroyCars();
    void RestartRace();
    // The other activities' markers (the rifle missions' controller keeps them): hidden while a
    // race mission is taken, shown again when it ends.
    static void ShowOtherMarkers(bool show);
    // One opponent at the next spawn point; false when none can be placed.
    bool SpawnCar();
    // Taking the marker (the on-foot player entered it).
    void OnEnter(platform::SceneObject& who);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    void FindShared();
    void MarkerUpdate();
    void TrackUpdate();
    void PlaceOnGrid();
    void Guidance();
    void ShowMarker(bool show);
};
