#pragma once

#include <string>
#include <vector>

#include "core/Statics.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/services/StateRegistry.h"

namespace platform {
class Button;
class Collider;
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace platform

class CameraScript;
class GUIControls;

// Statics: one line each (see core/Statics.h).
#define COMPLETEMISSIONS_STATICS(X)                                                          \
    X(int, CurrentMission, 0) /* 0-based position of the next mission in the chain */        \
    X(float, CurrentMissionInt, 0) /* kind 1 to 10 of the current or last started mission */ \
    X(bool, MissionsCompleting, false) /* a mission is in progress */                        \
    X(float, MissionTime, 300) /* seconds left */                                            \
    X(bool, StartCountdown, false)                                                           \
    X(bool, StartMissionCountdown, false)                                                    \
    X(bool, StartCompletionCountdown, false)                                                 \
    X(bool, ShownMissionsText, false)                                                        \
    X(int, ShownMissionsTextInt, 0)                                                          \
    X(bool, CompletedAllMissions, false)                                                     \
    X(bool, EnteredBuggy, false)                                                             \
    X(bool, SetBomb, false)                                                                  \
    X(bool, BlowUpCar, false)                                                                \
    X(bool, DrivingAnyCar, false) /* nothing sets it */

// The story: on the red marker "Pointred", runs the chain of missions one at a time, each with
// its goal text, clock, minimap target, car arrow and reward.
class CompleteMissions : public platform::Behaviour {
public:
    BAYSIDE_STATICS(CompleteMissions, COMPLETEMISSIONS_STATICS)

    static constexpr float kMissionTime = 300;      // seconds
    static constexpr float kHelicopterTime = 400;   // kind 8
    static constexpr float kAfterPoliceTime = 500;  // the mission after a kind 6 completion

    // ---- Scene ----
    std::vector<int> MissionInts;  // the chain: a kind 1 to 10 per position
    int TotalMissions = 0;
    platform::Ref<platform::Text> GameText, CarMissionsText, TimeLeftText;
    platform::Ref<platform::Image> GameTextBack;  // a dark band behind GameText, shown with it
    std::string MissionArrow;       // the spinning arrow's template
    std::string Mission1CarPrefab;  // the template of the first mission's car
    platform::Ref<platform::SceneObject> MissionArrow1;  // its copy "MissionArrow"
    platform::Ref<platform::SceneObject> MissionPoint;   // the marker, as minimap target
    platform::Ref<CameraScript> Minimap;
    platform::Ref<GUIControls> GUI;
    platform::Ref<platform::SceneObject> Buildings;
    std::vector<platform::Ref<platform::SceneObject>> Pointreds;
    platform::Ref<platform::SceneObject> RaceMissionsPointred;
    platform::Ref<platform::Image> BlowBomb;
    platform::Ref<platform::SceneObject> FinishPoint, Mission1CarObject /* where the car is copied */, Mission1Car, Mission1, House, GarageEnter,
        GarageExit, BuyCar1, BuyCar2, BuyCar3, Mission7Car, GunStoreEnter, TargetPointred, Target1, Mission8Stunt,
        Mission8Pointred, PoliceCar1, Mission6Pointred, Mission7Box, Mission7PickUpPoint, Mission7FinishPoint,
        Mission10, Helicopter, Mission10PickupPoint1, Mission10PickUpPoint2, Mission10PickUpPoint3,
        Mission10FinishPoint, Buggy, Mission4FinishPoint, Mission5Satchel, Mission5PickUpPoint, Mission5Car,
        Mission5Bomb, Mission5Fire;
    std::shared_ptr<platform::Material> CarBlownMaterial;

    // ---- State ----
    float TextCountdown = 4, CompletionCountdown = 1.5f, TextUpdateTimer = 0, CarMissionsTextTimer = 3,
          CameraTimer = 0;
    bool StartCarMissionsTimer = false, ShowCompleted = false, DrivingCar1 = false, DidEnterCar = false,
         PickedUpBox = false;
    int MissionReward = 0;
    bool ShowMissionArrow = false;
    bool CompletionPending = false;
    // One-off guidance texts of the running mission, each shown once.
    bool SaidInCar = false, SaidPickedUp = false, SaidStunt = false, SaidLeftBuggy = false, SaidBombSetUp = false,
         SaidGoNear = false, SaidGetAway = false, SaidPoliceDrive = false;
    float HelpTextTime = 0;  // seconds the current guidance text still shows
    platform::Ref<platform::SceneObject> CameraTarget;  // the minimap target last set

    // The goal text of a kind ("Mission N" is put before it).
    std::string GoalText(int kind) const;
    static CompleteMissions* Find();

    void OnEnter(platform::Collider& Player);
    void OnExit(platform::Collider& Player);
    void SetCameraTarget(platform::SceneObject* Target);
    void SetMissionArrow(int Show, platform::SceneObject* Target, platform::Vector3 Pos);
    void MissionCompleted(int Coins);
    void MissionOver();
    void OnMission5Completed();
    void OnBlowBombClick();
    void ResetCameraTarget();
    void InstantiateCar1();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    void StartMission();
    void Guidance(int kind);
    void Say(const std::string& text, float seconds);
    void ShowMarker(bool show);
    void ShowBombButton(bool show);
    static void Show(platform::SceneObject* o, bool show);
    bool PoliceCarDriven() const;
    void FindPoliceCar();
    platform::StateRegistry::Scoped stateReg_;
};
