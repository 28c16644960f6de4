#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/services/FieldValue.h"
#include "platform/services/Log.h"
#include "platform/services/StateRegistry.h"
#include "platform/ui/Sprite.h"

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
    static inline Ref<platform::SceneObject> CurrentPlayer;
    static inline bool DrivingMission1Car = false;
    static inline bool DrivingMission4Car = false;
    static inline bool DrivingMission6Car = false;
    static inline bool DrivingMission9Car = false;
    static inline bool FlyingHelicopter = false;
    static inline bool VehicleControlling = false;
    static inline bool Jump = false;
    static inline bool ShowWatchVideo = false;
    static inline bool ShowStuntsText = false;
    static inline int StuntReward = 0;  // coins of the stunt on show: 100, 200 or 300
    static inline bool GamePaused = false;
    static inline bool EnterCar = false;
    static inline bool SetEnterPosY = false;
    static inline bool ResetPlayer = false;
    static inline bool CanResetPlayer = false;
    static inline bool ExitCar = false;
    static inline int TotalColliders = 0;  // wheels touching the ground while leaving a car, 0 to 4
    static inline bool EnterMotor = false;
    static inline int CameraInt = 0;  // camera distance preset 1, 2 or 3
    static inline int TotalCoins = 0;
    static inline bool SetWeaponTarget = false;
    static inline bool ResetWeaponTarget = false;
    static inline bool ShowLoading = false;
    static inline bool SetLoadingCanvas = false;
    static inline bool ShowAds = false;
    static inline int TimeScale = 0;  // mirror of the time scale: 0 stopped, 1 running
    static inline bool SetOceanTotals = false;
    static inline int CrimeLevel = 0;
    static inline int StoreWeaponInt = 0;
    static inline bool DidReportStats = false;

    // Static properties: plain values with a getter and a setter.
    static int SetSteeringInt() { return setSteeringInt_; }
    static void SetSetSteeringInt(int v) { setSteeringInt_ = v; }
    static int ShowAdsInt() { return showAdsInt_; }
    static void SetShowAdsInt(int v) { showAdsInt_ = v; }
    static int AdsTimerInt() { return adsTimerInt_; }
    static void SetAdsTimerInt(int v) { adsTimerInt_ = v; }
    static float CarSpawnLimit1() { return carSpawnLimit1_; }
    static void SetCarSpawnLimit1(float v) { carSpawnLimit1_ = v; }
    static int StartVehicleInt() { return startVehicleInt_; }
    static void SetStartVehicleInt(int v) { startVehicleInt_ = v; }
    static int CPUResMin() { return cpuResMin_; }
    static void SetCPUResMin(int v) { cpuResMin_ = v; }
    static int AnisoLimitCPU() { return anisoLimitCPU_; }
    static void SetAnisoLimitCPU(int v) { anisoLimitCPU_ = v; }
    static int ShadowQuality() { return shadowQuality_; }
    static void SetShadowQuality(int v) { shadowQuality_ = v; }

    // Back to the values of a fresh process (tests start from there).
    static void ResetStatics();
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

    // ---- Start-up (in GUIControlsStartup.cpp) ----
    void StartUp();
    static int MeasureCPUTotal();
    void ApplyTrafficDensity();
    void ApplyTallScreenLayout();
    void ShowStartScreen();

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
    void OnShadowsSliderClick(float value);
    void OnSliderClick(float value);
    void OnCarsSliderClick(float value);

    // ---- Coins, experience and levels (economy/GUIControlsProgress.cpp) ----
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

    // ---- Weapon store (economy/GUIControlsWeaponStore.cpp) ----
    void SetWeaponStoreButtonPos(int PosInt);
    void UpdateStoreWeapons();
    void UpdateWeaponStoreTexts();
    void OnShowWeaponStore(int weapon);

    // ---- Health (combat/GUIControlsHealth.cpp) ----
    void UpdatePlayerTotals();
    void OnPlayerShot(int amount);
    void OnGameOver(platform::SceneObject* vehicle);
    void OceanDrainStep();
    void OnAimButtonClick();
    void OnWeaponButtonClick();

    // ---- Analytics and bug reports (services/GUIControlsAnalytics.cpp) ----
    void InitializeDictionaries();
    static void UpdateDictionary(platform::FieldMap& dictionary, const std::string& key, platform::FieldValue value);
    void SendEvent(const std::string& name, platform::FieldMap& dictionary, const std::string& key,
                   platform::FieldValue value);
    void LogEvent(const std::string& condition, const std::string& stackTrace, platform::LogType type);
    void BugRestartStep();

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
    void OnEnterMotor();
    void OnExitMotor();
    void EngineFadeStep();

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

private:
    static inline int setSteeringInt_ = 0;
    static inline int showAdsInt_ = 0;
    static inline int adsTimerInt_ = 0;
    static inline float carSpawnLimit1_ = 0;
    static inline int startVehicleInt_ = 0;
    static inline int cpuResMin_ = 0;
    static inline int anisoLimitCPU_ = 0;
    static inline int shadowQuality_ = 0;

    void PublishInstanceState();

    platform::Log::Handle logHandle_ = 0;
    platform::StateRegistry::Scoped stateReg_;
    bool reloadRequested_ = false;
};
