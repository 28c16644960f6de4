#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/services/FieldValue.h"
#include "platform/services/Log.h"
#include "platform/services/StateRegistry.h"
#include "platform/ui/Sprite.h"
#include "core/Statics.h"

namespace platform {
class SceneObject;
class Transform;
class Text;
class Button;
class Slider;
class Image;
class RawImage;
class Canvas;
class RectTransform;
class AudioSource;
class Camera;
class Light;
class Animator;
}  // namespace platform

class ThirdPersonCharacter;
class ThirdPersonUserControl;
class CameraOrbit;
class CameraControls;
class ControlScript;
class VehicleCamera;
class RaceScript;
class AdsScript;
class CarSpawnScript;
class GunIK;
class CarEnterExit;

// The player mode, derived from the entry/exit flags and what CurrentPlayer refers to.
enum class PlayerMode {
    OnFoot,
    EnteringCar,
    Driving,
    LeavingCar,
    MountingMotorbike,
    Riding,
    Dismounting,
    Flying,
    LeavingHelicopter,
};
const char* PlayerModeName(PlayerMode mode);

// The hub of the game scene, on the object "GUI". Its statics are the global game state
// that every behaviour reads and writes; they survive scene reloads and the start-up sets
// them back. Methods are defined by concern in the folder of the subsystem they belong to.
class GUIControls : public platform::Behaviour {
public:
    template <class T>
    using Ref = platform::Ref<T>;

    // ---- Global game state (statics) ----
    // Declared once in the tables below; each line drives the reset to a fresh process
    // (all zero, false or null), the scene start's reset step and the state dump (top level,
    // under the static's name). A new static is one line in GUICONTROLS_STATICS:
    //     X(type, Name, value the scene start sets it back to, or Statics::Keep{} when a
    //       step of its own sets it or it lives across scene starts)
    // and a new static property (getter Name(), setter SetName()) one line in
    // GUICONTROLS_PROPERTIES: X(type, Name). Statics of other classes: see core/Statics.h.
#define GUICONTROLS_STATICS(X)                                                                  \
    X(Ref<platform::SceneObject>, CurrentPlayer, Statics::Keep{}) /* the start sets Player */  \
    X(bool, DrivingMission1Car, false)                                                          \
    X(bool, DrivingMission4Car, false)                                                          \
    X(bool, DrivingMission6Car, false)                                                          \
    X(bool, DrivingMission9Car, false)                                                          \
    X(bool, FlyingHelicopter, false)                                                            \
    X(bool, VehicleControlling, Statics::Keep{}) /* cleared once the controls are wired */      \
    X(bool, Jump, false)                                                                        \
    X(bool, ShowWatchVideo, false)                                                              \
    X(bool, ShowStuntsText, false)                                                              \
    X(int, StuntReward, 0) /* coins of the stunt on show: 100, 200 or 300 */                    \
    X(bool, GamePaused, false)                                                                  \
    X(bool, EnterCar, false)                                                                    \
    X(bool, SetEnterPosY, false)                                                                \
    X(bool, ResetPlayer, false)                                                                 \
    X(bool, CanResetPlayer, false)                                                              \
    X(bool, ExitCar, false)                                                                     \
    X(int, TotalColliders, 4) /* wheels touching the ground while leaving a car, 0 to 4 */      \
    X(bool, EnterMotor, false) /* a reload during a mount starts on foot too */                 \
    X(int, CameraInt, Statics::Keep{}) /* camera distance preset 1, 2 or 3 */                   \
    X(int, TotalCoins, Statics::Keep{})                                                         \
    X(bool, SetWeaponTarget, false)                                                             \
    X(bool, ResetWeaponTarget, false)                                                           \
    X(bool, ShowLoading, Statics::Keep{})                                                       \
    X(bool, SetLoadingCanvas, Statics::Keep{})                                                  \
    X(bool, ShowAds, Statics::Keep{}) /* never switched back off within a process */            \
    X(int, TimeScale, Statics::Keep{}) /* mirror of the time scale: 0 stopped, 1 running */     \
    X(bool, SetOceanTotals, Statics::Keep{})                                                    \
    X(int, CrimeLevel, Statics::Keep{})                                                         \
    X(int, StoreWeaponInt, Statics::Keep{})                                                     \
    X(bool, DidReportStats, Statics::Keep{}) /* once per process */                           \
    /* story progress of this run */                                                         \
    X(int, MissionsCompleted, Statics::Keep{})                                                \
    X(int, MissionsOver, Statics::Keep{})

    // Static properties: plain values with a getter and a setter.
#define GUICONTROLS_PROPERTIES(X) \
    X(int, SetSteeringInt)        \
    X(int, ShowAdsInt)            \
    X(int, AdsTimerInt)           \
    X(float, CarSpawnLimit1)      \
    X(int, StartVehicleInt)       \
    X(int, CPUResMin)             \
    X(int, AnisoLimitCPU)         \
    X(int, ShadowQuality)

#define GUICONTROLS_FIELD_(type, name, start) static inline type name{};
    GUICONTROLS_STATICS(GUICONTROLS_FIELD_)
#undef GUICONTROLS_FIELD_
#define GUICONTROLS_PROPERTY_(type, name) \
    static type name() { return name##_; } \
    static void Set##name(type v) { name##_ = v; }
    GUICONTROLS_PROPERTIES(GUICONTROLS_PROPERTY_)
#undef GUICONTROLS_PROPERTY_

    // Back to the values of a fresh process (tests start from there; Statics::ResetAll
    // resets the hub and every other class).
    static void ResetStatics();
    // The scene start's reset step: the statics with a start value in the table.
    static void ResetStaticsForSceneStart();
    // Publishes the statics, the mode and every stored key at the top of the state dump.
    static void PublishStaticState();

    // The mode from the flags of the mode table.
    static PlayerMode Mode();
    // The hub of the active scene: the GUIControls on "GUI", or null.
    static GUIControls* Find();

    // ---- Scene references and tuning (set by the content) ----
    Ref<platform::SceneObject> Player;
    Ref<ThirdPersonCharacter> PlayerC;
    Ref<ThirdPersonUserControl> PlayerU;
    Ref<platform::Animator> PlayerAnimator;
    Ref<platform::Camera> PlayerCamera;
    Ref<VehicleCamera> CarCamera;
    bool EnableStartscreen = true;

    // Canvases and panels.
    Ref<platform::SceneObject> Canvas;              // vehicle controls: pedals and steering
    Ref<platform::SceneObject> HelicopterControls;
    Ref<platform::SceneObject> StickControls;
    Ref<platform::SceneObject> CameraGUI;           // on-foot camera controls
    Ref<platform::Canvas> CameraCanvas;
    Ref<platform::Image> ControllerGUI;             // steering-stick image
    Ref<platform::Image> SteerArrow1;
    Ref<platform::Image> SteerArrow2;
    Ref<platform::SceneObject> StartScreen;         // the start-screen canvas (second child of "GUI")
    Ref<platform::SceneObject> OpenPrivacyPolicy;
    Ref<platform::SceneObject> Loading;             // loading overlay
    Ref<platform::SceneObject> SettingsCanvas;
    Ref<platform::SceneObject> PauseMenu;
    Ref<platform::SceneObject> Graphics;            // graphics page
    Ref<platform::SceneObject> Settings;            // settings page
    Ref<platform::RawImage> LockGUI;

    // HUD buttons and texts.
    Ref<platform::Button> PauseButtonNew;
    Ref<platform::Button> CameraButton;
    Ref<platform::Button> JumpButtonNew;
    Ref<platform::Image> JumpButton;
    Ref<platform::Button> SwitchCarButton;
    Ref<platform::Button> WeaponButton;
    Ref<platform::Button> AimButton;
    Ref<platform::Button> WeaponStoreButton;
    Ref<platform::Text> CoinsText;
    Ref<platform::Text> StuntsText;
    Ref<platform::Text> AdsText;
    Ref<platform::Text> KillRewardText;
    Ref<platform::Text> MPHText;
    Ref<platform::Text> LevelText;
    Ref<platform::Slider> LevelSlider;
    Ref<platform::Slider> PlayerTotalsSlider;
    Ref<platform::Text> PlayerTotalsText;

    // Pause menu, graphics and settings pages, start screen.
    Ref<platform::Button> PauseResume, PauseGraphics, PauseSettings, PauseRestart;
    Ref<platform::Button> Graphics1, Graphics2, Resolution1, Resolution2;
    Ref<platform::Button> Shadows0, Shadows1, Shadows2, VSync0, VSync1, VSync2, GraphicsX;
    Ref<platform::Slider> ShadowsSlider;
    Ref<platform::Button> Steering1, Steering2, SettingsX;
    Ref<platform::Slider> CameraSlider;
    Ref<platform::Slider> CarsSlider;
    Ref<platform::Button> PlayButton, PrivacyPolicy, StartScreenSettings, StartScreenGraphics;
    Ref<platform::Button> PrivacyPolicyYes, PrivacyPolicyNo;
    // Quit, on the start screen ("Quit") and in the pause menu; the desktop build only.
    Ref<platform::Button> StartScreenQuit, PauseQuit;
    std::string PrivacyPolicyUrl = "https://bayside.example/privacy";
    platform::Sprite Button1;  // look of the chosen option
    platform::Sprite Button2;  // look of the other options
    Ref<platform::Light> Light1;

    // Dialogs (children reached by position at start-up).
    Ref<platform::SceneObject> RaceCompleted, ExitRace, RaceWatchVideo, RaceOver;
    Ref<platform::SceneObject> MissionCompleted, LevelUpDialog, GameOver, BugReport, WatchVideo;
    Ref<platform::SceneObject> WeaponStore;
    Ref<platform::Text> RacePositionText, RaceRewardText, RaceVideoText;
    Ref<platform::Button> Race2X, RaceRestart, RaceX, ExitRaceYes, ExitRaceNo;
    Ref<platform::Button> RaceVideoYes, RaceVideoNo, RaceOverX;
    Ref<platform::Text> MissionCompletedRewardText, LevelUpRewardText;
    Ref<platform::Button> MissionCompleted2X, MissionCompletedX, LevelUp2X, LevelUpX;
    Ref<platform::Button> GameOverYes, GameOverX, BugReportYes, BugReportX;
    Ref<platform::Button> WatchVideoYes, WatchVideoNo;
    std::vector<Ref<platform::Slider>> WeaponStoreSliders;
    Ref<platform::Text> StoreCoinsText, StorePriceText, StoreAmmoText;

    // Audio.
    Ref<platform::AudioSource> Audio;  // the hub's own source: clicks, completed sound
    platform::AudioClipPtr ClickSound;
    platform::AudioClipPtr CompletedSound;
    Ref<platform::AudioSource> EnemyKilledAudio;
    platform::AudioClipPtr EnemyKilledSound;
    Ref<platform::AudioSource> CarDoorAudio;
    Ref<platform::AudioSource> WieldAudio;
    platform::AudioClipPtr Wield1, Wield2;  // raising and lowering the weapon

    // Found at start-up.
    Ref<platform::SceneObject> Race;  // the race controller's object
    Ref<RaceScript> RaceController;
    Ref<platform::SceneObject> RacePointred;
    Ref<RaceScript> RaceMissionsPointred;
    Ref<AdsScript> Ads;
    Ref<CameraControls> CameraControlsRef;
    Ref<ControlScript> ControlScriptRef;
    Ref<CarSpawnScript> CarSpawn;

    // ---- Instance state ----
    int CPUTotal = 0;  // logical processors x MHz, measured once at start-up
    int PlayerTotals = 0;  // health 0 to 100 (a hit may take it below 0)
    bool PlayerKilled = false;
    int PlayerLevel = 0;
    int TotalXP = 0;

    // Progress and rewards on show.
    int LevelUpReward = 0, MissionReward = 0, MissionRewardXP = 0, RaceReward = 0;
    bool ShowKillRewardText = false;
    float RewardTextSize = 0.5f;  // kill popup scale, 0.5 at rest, grows to 1.1

    // Frame-loop timers (seconds).
    float AdTimer = 0;
    float PlayerKilledTimer = 2.3f;  // death to reload
    bool StartPlayerKilledTimer = false;
    Ref<platform::SceneObject> GameOverCar;
    bool StartTimer = false;  // start-screen hand-over running
    float StartScreenTimer = 0.5f;  // hand-over, real time
    bool StartFreezeTimer = false;
    float FreezeTimer = 1;  // world runs this long behind the start screen
    float StuntTextTimer = 2;
    bool DidAddReward = false;
    bool ShowNoAdsText = false;
    float NoAdsTextTimer = 1;
    float LoadingTimer = 1;
    bool StartBugTimer = false;
    float BugRestartTimer = 1.5f;  // real time
    float OceanTotalsTimer = 0;
    bool SetAudioPitch = false;
    float AudioPitch = 1;
    Ref<platform::AudioSource> CarAudio;
    bool EnableMotorScripts = false;
    bool ExitMotor = false;  // dismounting a motorbike
    int VideosWatched = 0;
    float InputH = 0, InputV = 0;  // aiming walk, from the stick
    bool DidSendReport = false;

    // Analytics values, one map per event.
    platform::FieldMap StatsDictionary, BuyWeaponDictionary, LevelUpDictionary, MissionCompletedDictionary,
        MissionStartDictionary, RifleMissionStartDictionary, RifleMissionCompletedDictionary, BugReportDicionary;

    // ---- Behaviour hooks ----
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- Start-up: StartUp runs kStartUpSteps (GUIControlsStartup.cpp) in order; each
    // step lives in the file of its subsystem ----
    void StartUp();
    using StartUpStep = void (GUIControls::*)();
    static int MeasureCPUTotal();
    // core/GUIControlsStartup.cpp
    void StartTimeRunning();
    void MeasureProcessorTotal();
    void KeepClicksThroughPause();
    void ResetModeStatics();
    void FindSceneObjects();
    void ApplyTallScreenLayout();
    void ShowStartScreen();
    // core/GUIControlsSettings.cpp
    void RestoreShadowQuality();
    void RestoreShadowDistance();
    void RestoreTextureFiltering();
    void RestoreCarLimit();
    void ApplyTrafficDensity();
    void RestoreVSync();
    void RestoreTextureResolution();
    void RestoreSteering();
    // economy/GUIControlsMenus.cpp
    void FindGraphicsPageButtons();
    void WireHudAndMenus();
    void WireStartScreen();
    // economy/GUIControlsRewards.cpp
    void WireResultDialogs();
    void StartAdverts();
    // economy/GUIControlsProgress.cpp
    void RestoreCoins();
    void RestoreLevel();
    void ResetKillReward();
    // economy/GUIControlsWeaponStore.cpp
    void FillWeaponStore();
    // player/GUIControlsCamera.cpp, player/GUIControlsTouch.cpp
    void SetCameraPreset();
    void RestoreCameraSpeed();
    void FindPlayerControllers();
    void HideSteeringStick();
    // services/GUIControlsAnalytics.cpp
    void WireBugReport();
    void ReportStats();
    // combat/GUIControlsHealth.cpp
    void RestoreHealth();
    void StopOceanDrain();
    // missions/GUIControlsRace.cpp
    void RestoreRaceMissions();
    // vehicles/GUIControlsVehicles.cpp
    void HideVehicleControls();
    void EnableMotorSteps();
    void PlaceStartVehicle();
    // vehicles/GUIControlsHelicopter.cpp
    void ResetHelicopter();

    // ---- Frame loop (in GUIControlsFrame.cpp) ----
    void FrameLoop();
    void StartScreenHandOver();
    void StartScreenFreeze();
    void StuntRewardStep();
    void LoadingOverlayStep();

    // ---- Hub utilities ----
    void SetLockGUI(bool Set);
    static int TotalCars();
    void PlayClick();
    // Sets the time scale and its mirror TimeScale together.
    static void SetGameTimeScale(int scale);

    // ---- Settings appliers (in GUIControlsSettings.cpp) ----
    void ShadowsClicked(int Quality);
    void GraphicsClicked(int Quality);
    void ResolutionClicked(int HQ);
    void VSyncClicked();
    void SteeringClicked(int SteeringInt);
    void ApplyShadowDistance(float distance);
    void SelectOption(const std::vector<Ref<platform::Button>>& group, int chosen);

    // ---- Menus and settings handlers (economy/GUIControlsMenus.cpp) ----
    void InitializeButtons();
    void EnableSettingsCanvas(int enable);
    void OnPauseButtonClick();
    void OnPauseResumeClick();
    void OnPauseGraphicsClick();
    void OnPauseSettingsClick();
    void OnPauseRestartClick();
    void OnGraphics1Click();
    void OnGraphics2Click();
    void OnResolution1Click();
    void OnResolution2Click();
    void OnShadows0Click();
    void OnShadows1Click();
    void OnShadows2Click();
    void OnVSync0Click();
    void OnVSync1Click();
    void OnVSync2Click();
    void OnSteering1Click();
    void OnSteering2Click();
    void OnGraphicsXClick();
    void OnSettingsXClick();
    void OnPrivacyPolicyClick();
    void OnPrivacyPolicyYesClick();
    void OnPrivacyPolicyNoClick();
    void OnPlayButtonClick();
    void OnQuitClick();  // ends the game: the window closes after this frame
    void OnShadowsSliderClick(float value);
    void OnSliderClick(float value);
    void OnCarsSliderClick(float value);

    // ---- Coins, experience and levels (economy/GUIControlsProgress.cpp) ----
    // The highest level: the one whose span holds the largest experience total an int keeps.
    static constexpr int kMaxLevel = 4635;
    // total + gain, held within the int range (coins and experience never wrap).
    static int AddSaturated(int total, int gain);
    void UpdateCoinsText();
    int LevelUpXP() const;
    void UpdatePlayerLevel();
    void LevelUp();
    void OnEnemyKill(int Reward, int RewardXP);
    void OnMissionCompleted(int CurrentMission, int Coins);
    void OnMissionStart(int Mission);
    void OnRifleMissionStart(int Mission);
    void OnRifleMissionCompleted(int Mission);
    void KillRewardStep();

    // ---- Reward dialogs and adverts (economy/GUIControlsRewards.cpp) ----
    void ShowAd();
    void OnWatchVideoYesClick();
    void OnWatchVideoNoClick();
    void OnGameOverYesClick();
    void OnGameOverXClick();
    void OnLevelUp2XClick();
    void OnLevelUpXClick();
    void OnMissionCompleted2XClick();
    void OnMissionCompletedXClick();
    void OnRaceVideoYesClick();
    void OnRaceVideoNoClick();
    void OnWatchedVideo(int Restart);
    void OnWatchedMissionVideo();
    void OnWatchedLevelUpVideo();
    void OnWatchedGameOverVideo();
    void ShowRaceVideo(int Restart);  // opens the double-reward dialog
    bool ShowRace2XVideo = false;     // the double-reward dialog came from the race result
    // The rewarded-video request of a button: the purpose flag set and the video shown when one
    // is ready, else the "No Ads Available" notice. `asking` is the dialog that stays open
    // (paused) while the video runs. False when no video was ready.
    bool RequestRewardedVideo(bool* purpose, platform::SceneObject* asking);
    void ShowNoAdsNotice();

    // ---- Weapon store (economy/GUIControlsWeaponStore.cpp) ----
    void SetWeaponStoreButtonPos(int PosInt);
    void UpdateStoreWeapons();
    void UpdateWeaponStoreTexts();
    void OnShowWeaponStore(int weapon);
    void OnShowWeaponStoreClick();
    void UpdateBuyWeaponText();
    void ShowWeaponConfirmation(int BuyInt);  // 0 buy the weapon, 1 buy ammunition, 2 offer a video
    void OnBuyWeaponClick();
    void OnBuyWeaponYesClick();
    void OnBuyWeaponNoClick();
    void OnNextWeaponClick();
    void OnPrevWeaponClick();
    void OnWeaponStoreXClick();
    // The shown weapon's state: owned (the pistol always), below its level.
    bool StoreWeaponOwned() const;
    bool StoreWeaponLocked() const;
    int WeaponPrice = 0;  // coins of the offer shown
    Ref<platform::Button> BuyWeapon, NextWeapon, PrevWeapon, WeaponStoreX;
    Ref<platform::Text> BuyWeaponLabel;          // BuyWeapon's first child: "Buy Weapon", "Buy Ammo", "LOCKED"
    Ref<platform::SceneObject> WeaponTextures;   // child 0 the background, 1 to 10 the pictures
    Ref<platform::SceneObject> WeaponConfirmation;
    Ref<platform::Text> WeaponConfirmationText1, WeaponConfirmationText2;
    Ref<platform::Button> BuyWeaponYes, BuyWeaponNo;

    // ---- Health (combat/GUIControlsHealth.cpp) ----
    void UpdatePlayerTotals();
    void OnPlayerShot(int amount);
    void OnGameOver(platform::SceneObject* vehicle);
    void OceanDrainStep();

    // ---- Weapon buttons (combat/GUIControlsWeapons.cpp) ----
    void OnAimButtonClick();
    void OnWeaponButtonClick();

    // ---- Analytics and bug reports (services/GUIControlsAnalytics.cpp) ----
    void InitializeDictionaries();
    static void UpdateDictionary(platform::FieldMap& dictionary, const std::string& key, platform::FieldValue value);
    void SendEvent(const std::string& name, platform::FieldMap& dictionary, const std::string& key,
                   platform::FieldValue value);
    void LogEvent(const std::string& condition, const std::string& stackTrace, platform::LogType type);
    void BugRestartStep();
    // The report in the making: the snapshot in insertion order (BugReportDicionary holds the
    // same values for the event), the message and error text, and the player's input before it.
    std::vector<std::pair<std::string, platform::FieldValue>> BugReportFields;
    std::string BugReportMessage, BugReportError, BugReportScript;
    void CreateReport(const std::string& error, const std::string& trace);
    void UpdateBugReport(const std::string& key, platform::FieldValue value);
    void OnBugReportYesClick();
    void OnBugReportXClick();

    // ---- Camera and touch controls (player/GUIControlsCamera.cpp, player/GUIControlsTouch.cpp) ----
    void OnChangeCamClick();
    void OnJumpButtonClick();
    void ResetInputs();
    // Car pedals and arrows on (CarInput != 0) or the motorbike's buttons on (CarInput == 0).
    void SetInputButtons(int CarInput);
    // Bug-report camera queries: position and local Euler angles of the game camera (zero
    // without one), the object the active follow camera follows (null for none; never
    // creates one), its name ("Helicopter" while the helicopter camera is on) and its scale.
    platform::Vector3 CameraPos() const;
    platform::Vector3 CameraRotation() const;
    platform::SceneObject* CameraTarget() const;
    std::string CameraTargetName() const;
    platform::Vector3 GetCarScale() const;

    // ---- Vehicles (vehicles/GUIControlsCarEntry.cpp, GUIControlsCarExit.cpp, GUIControlsMotor.cpp) ----
    void OnSwitchCarClick();
    void OnEnterCar();
    void OnExitCar();

    // ---- Car entry and exit (vehicles/GUIControlsCarEntry.cpp, vehicles/GUIControlsCarExit.cpp) ----
    // Entry state.
    Ref<platform::Transform> EnterCarPos, EnterCarPos1;  // the vehicle's two entry points
    Ref<platform::Transform> EnterPos;                   // the point being walked to
    bool EnterHelicopter = false;
    bool ShowNPC = false;  // the car has an NPC driver
    bool DidResetAim = false;
    float GetColliderPosTimer = 0;  // door probe interval, 0.5 s
    bool InEnterPos = false;        // standing at the door
    bool StartAnimationTimer = false;
    float AnimationTimer = 1;      // 1 at the start of an entry, counting up from reaching the door
    float EnterPosRotation = 30;   // degrees: heading to face the door, relative to the vehicle
    float PlayerRotY = 0;          // degrees
    bool RotateCarDoor = false;    // the door animation has started
    bool DidRotateCarDoor = false; // the door is fully open
    Ref<platform::Transform> CarDoor, CarDoorHandle, EnterTarget;
    float CarDoorRotation = 0;     // degrees
    bool StartCarDoorTimer = false;
    float CarDoorTimer = 1.5f;     // seconds the door stays open
    float PlayerPosX = 0, PlayerPosY = 0, PlayerPosZ = 0;
    float CarEnterMultiplier = 1;  // animator speed factor 1 to 2
    bool StartEnterCarTimer = false;
    float EnterCarTimer = 10;      // the entry's fallback, seconds of vehicle standstill
    uint32_t NPCMask = ~(1u << 12);  // what the door probes hit: everything but the player (12)
    platform::AudioClipPtr CarDoorSound1, CarDoorSound2;  // door opens, door shuts
    // Exit state.
    Ref<platform::Transform> ExitPos;
    float ExitCarTimer = 0;       // seconds since the player was placed at the door
    float ExitVelocityTimer = 0;  // seconds spent waiting for the car to stop
    bool SetExitVelocity = false; // the player has been placed at the door
    bool SetExitPlayer = false;   // put out directly, without the door animation
    bool SetExitPlayerX = false;  // put out over the top: the door side is blocked
    float CarExitMultiplier = 1;  // animator speed factor 1 to 2
    Ref<platform::SceneObject> RifleSlider;
    Ref<platform::SceneObject> WeaponButtons;  // fire and reload
    Ref<platform::Image> AimTexture;           // the crosshair
    // What the entry start changed, so that a cancelled entry can put it back.
    bool EntryWasAiming = false;
    Ref<platform::SceneObject> EntryVehicle;

    void SetEnterExitButton(bool ShowButton);
    float GetEnterColliderPosY();
    float GetEnterColliderPosX();
    void ResetEnterCar();
    // The entry start, once the switch button has chosen a car.
    void StartCarEntry();
    void SetInEnterPos();
    bool HoldUpDriver(platform::SceneObject& car);  // the driver climbs out first (world/NPCScript)
    void EnterTimers();
    // Undoes what the entry start did (a cancelled entry leaves the player as before it).
    void UndoCarEntry();
    void DriveCar();
    void GetCar();
    void SetCarCamera();
    void ExitCar1();
    CarEnterExit* PlayerEnterExit() const;
    // How close (metres) the player must come to the entry point of a vehicle rolled `roll`
    // degrees (0 to 360) to stand at its door.
    static float DoorArrivalTolerance(float roll);
    void PublishCarEntryState(platform::StateNode& s) const;
    void OnEnterMotor();
    void OnExitMotor();
    void EngineFadeStep();

    // ---- Motorbikes (vehicles/GUIControlsMotor.cpp) ----
    bool CanEnterMotor = false;                 // the mount animation is running
    Ref<platform::Transform> EnterMotorPos;     // the side's mount point
    Ref<platform::Transform> EnterMotorTarget;  // "TargetPos", the riding position
    float EnterMotorTimer = 0;                  // seconds since the mount animation began
    int EnterAnimation = 0;                     // 1: "EnterPos2" with "EnterMotorR"; 0: "EnterPos1" with "EnterMotorL"
    bool SetEnterMotorPosition = false;         // the bike must be stood up first
    bool CanRotateMotor = false;                // the bike is being stood up
    Ref<platform::Transform> ExitMotorPos;
    float ExitMotorTimer = 0;
    Ref<platform::Image> DriftButton;           // the car's drift button
    float CarCameraCenter = 0.7f;               // the vehicle camera's aim height before the ride
    bool DidHitMotor() const { return didHitMotor_; }  // the player was thrown off
    void SetDidHitMotor(bool v) { didHitMotor_ = v; }
    bool MotorSwitchClick();  // false: no click sound (a rider is being pulled off)
    void EnterMotorClicked();
    void OnEnterMotorNPC();
    void GetMotorEnterPos();
    void OnSetMotorRotation();
    void OnExitMotorStop();
    void OnMotorHit();
    void ExitMotor1();
    void EnterMotor1();
    void PublishMotorState(platform::StateNode& s) const;

    // ---- Helicopter (vehicles/GUIControlsHelicopter.cpp) ----
    Ref<platform::SceneObject> PlayerControlsCanvas;  // the on-foot controls
    void HelicopterSwitchClick();
    void StartHelicopterEntry();
    static bool HelicopterUnlocked();  // the story has passed mission 7
    void FlyHelicopter();
    void ExitHelicopter();
    void SetHelicopterCamera();  // the chase camera on, the others off (the door hands over)
    void LeaveVehicle();  // the end of an exit: ExitHelicopter in flight, else ExitCar1

    // ---- Crime level (world/GUIControlsCrime.cpp) ----
    Ref<platform::SceneObject> CrimeLevels;  // its five child images are the stars
    // Lights the stars, tells the police spawner, and sounds the siren when asked.
    void SetCrimeLevel(int level, bool playSound);

    // ---- Races (missions/GUIControlsRace.cpp) ----
    void OnRace2XClick();
    void OnRaceRestartClick();
    void OnRaceXClick();
    void OnExitRaceYesClick();
    void OnExitRaceNoClick();
    void OnRaceOverXClick();
    // Coins for a finishing position: 5000, 3000, 1000, 500 for 1 to 4, else 0.
    static int GetRaceReward(int Pos);
    // The race's result dialog: Pos below 1 is the speed challenge, shown with its mph.
    void OnRaceCompleted(int Pos, int mph);
    void OnRaceOver();  // three opponents finished first
    // The race start marker: 0 off; otherwise on when the driven car suits the race mission.
    void ShowPointred(int show);
    // Ends the race without advancing: out of the car beside the track, opponents gone.
    void EndRace();
    // Out of the car at once, standing at `place` (the track's "RacePlayerPos").
    void LeaveCarAt(platform::SceneObject* place);

private:
#define GUICONTROLS_PROPERTY_FIELD_(type, name) static inline type name##_{};
    GUICONTROLS_PROPERTIES(GUICONTROLS_PROPERTY_FIELD_)
#undef GUICONTROLS_PROPERTY_FIELD_

    void PublishInstanceState();

    static inline const Statics::Registration staticsRegistration_{"GUIControls", &GUIControls::ResetStatics, nullptr};

    bool didHitMotor_ = false;
    platform::Log::Handle logHandle_ = 0;
    platform::StateRegistry::Scoped stateReg_;
    bool reloadRequested_ = false;
};
