// The hub's start-up: runs once on every load of the game scene, reloads included, in this
// exact order (later steps read what earlier ones stored).
#include <algorithm>

#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "core/HubLookup.h"
#include "core/SaveKeys.h"
#include "economy/AdsScript.h"
#include "missions/RaceScript.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AdService.h"
#include "platform/services/Analytics.h"
#include "platform/services/Device.h"
#include "platform/ui/Screen.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/RemoteConfig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/CameraControls.h"
#include "player/CameraOrbit.h"
#include "player/ControlScript.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"
#include "vehicles/VehicleCamera.h"
#include "vehicles/VehicleController.h"
#include "world/CarSpawnScript.h"
#include "world/SeekSteer.h"

using namespace HubLookup;
using platform::SceneObject;

namespace {

// Defaults of the remote configuration, used when the service has no value.
constexpr int kRemoteShadowQuality = 0;
constexpr int kRemoteAnisoLimitCPU = 10000;
constexpr int kRemoteShowAds = 0;
constexpr int kRemoteAdsTimer = 150;  // seconds between interstitials
constexpr int kRemoteCPUResMin = 1000;
constexpr int kRemoteSteeringInt = 1;
constexpr int kRemoteStartVehicleInt = 2;

// The advert service's identifier for this game.
constexpr const char* kGameId = "1374926";

// Traffic density from device power: CPUTotal mapped linearly between these processor totals
// onto the slider, then kept within [CarSpawnLimit1, 0.9] so no device gets no or full traffic.
constexpr float kTrafficCpuLow = -2900;
constexpr float kTrafficCpuHigh = 14000;
constexpr float kTrafficMax = 0.9f;
constexpr float kSpawnTimerBase = 2.4f;  // stored interval = 2.4 - slider value

// Screens taller than this height/width ratio (4:3 tablets) move the top buttons.
constexpr float kTallScreenRatio = 0.63f;

void OnClick(const platform::Ref<platform::Button>& b, std::function<void()> f) {
    if (b) b->onClick.AddListener(std::move(f));
}
void OnChange(const platform::Ref<platform::Slider>& s, std::function<void(float)> f) {
    if (s) s->onValueChanged.AddListener(std::move(f));
}

void SetAnchored(platform::SceneObject* o, platform::Vector2 p) {
    if (!o) return;
    if (auto* rt = o->GetComponent<platform::RectTransform>()) rt->SetAnchoredPosition(p);
}

}  // namespace

int GUIControls::MeasureCPUTotal() { return platform::Device::ProcessorCount() * platform::Device::ProcessorFrequencyMHz(); }

void GUIControls::StartUp() {
    auto& prefs = platform::PreferenceStore::Instance();
    auto& remote = platform::RemoteConfig::Instance();
    platform::Scene& sc = scene();

    // 1.
    SetGameTimeScale(1);

    // 2. The vehicle controls stay on until step 7 so that their buttons can be found.
    if (Canvas) Canvas->SetActive(true);
    InitializeButtons();

    // 3.
    CPUTotal = MeasureCPUTotal();

    // 4.
    OnClick(PauseButtonNew, [this] { OnPauseButtonClick(); });
    OnClick(CameraButton, [this] { OnChangeCamClick(); });
    OnClick(JumpButtonNew, [this] { OnJumpButtonClick(); });
    OnClick(SwitchCarButton, [this] { OnSwitchCarClick(); });
    OnClick(PauseResume, [this] { OnPauseResumeClick(); });
    OnClick(PauseGraphics, [this] { OnPauseGraphicsClick(); });
    OnClick(PauseSettings, [this] { OnPauseSettingsClick(); });
    OnClick(PauseRestart, [this] { OnPauseRestartClick(); });
    OnClick(Graphics1, [this] { OnGraphics1Click(); });
    OnClick(Graphics2, [this] { OnGraphics2Click(); });
    OnClick(VSync0, [this] { OnVSync0Click(); });
    OnClick(VSync1, [this] { OnVSync1Click(); });
    OnClick(VSync2, [this] { OnVSync2Click(); });
    OnClick(Shadows0, [this] { OnShadows0Click(); });
    OnClick(Shadows1, [this] { OnShadows1Click(); });
    OnClick(Shadows2, [this] { OnShadows2Click(); });
    OnClick(GraphicsX, [this] { OnGraphicsXClick(); });
    OnClick(SettingsX, [this] { OnSettingsXClick(); });
    OnClick(Resolution1, [this] { OnResolution1Click(); });
    OnClick(Resolution2, [this] { OnResolution2Click(); });
    OnClick(Steering1, [this] { OnSteering1Click(); });
    OnClick(Steering2, [this] { OnSteering2Click(); });
    OnClick(WatchVideoYes, [this] { OnWatchVideoYesClick(); });
    OnClick(WatchVideoNo, [this] { OnWatchVideoNoClick(); });
    OnClick(WeaponButton, [this] { OnWeaponButtonClick(); });
    OnClick(AimButton, [this] { OnAimButtonClick(); });
    OnChange(ShadowsSlider, [this](float v) { OnShadowsSliderClick(v); });
    OnChange(CameraSlider, [this](float v) { OnSliderClick(v); });
    OnChange(CarsSlider, [this](float v) { OnCarsSliderClick(v); });

    // 5.
    if (StartScreen) {
        SceneObject* s = StartScreen.get();
        PlayButton = Get<platform::Button>(Named(s, "Play"));
        PrivacyPolicy = Get<platform::Button>(Named(s, "PrivacyPolicy"));
        StartScreenSettings = Get<platform::Button>(Named(s, "Graphics"));
        StartScreenGraphics = Get<platform::Button>(Named(s, "Settings"));
        OnClick(PlayButton, [this] { OnPlayButtonClick(); });
        OnClick(PrivacyPolicy, [this] { OnPrivacyPolicyClick(); });
        OnClick(StartScreenSettings, [this] { OnPauseGraphicsClick(); });
        OnClick(StartScreenGraphics, [this] { OnPauseSettingsClick(); });
    }
    if (OpenPrivacyPolicy) {
        PrivacyPolicyYes = Get<platform::Button>(Child(OpenPrivacyPolicy.get(), 1));
        PrivacyPolicyNo = Get<platform::Button>(Child(OpenPrivacyPolicy.get(), 2));
        OnClick(PrivacyPolicyYes, [this] { OnPrivacyPolicyYesClick(); });
        OnClick(PrivacyPolicyNo, [this] { OnPrivacyPolicyNoClick(); });
    }

    // 6. Result dialogs, by child position.
    if (RaceCompleted) {
        SceneObject* body = Child(RaceCompleted.get(), 0);
        RacePositionText = Get<platform::Text>(Child(body, 1));
        RaceRewardText = Get<platform::Text>(Child(body, 2));
        Race2X = Get<platform::Button>(Child(body, 3));
        RaceRestart = Get<platform::Button>(Child(body, 4));
        RaceX = Get<platform::Button>(Child(body, 5));
        OnClick(Race2X, [this] { OnRace2XClick(); });
        OnClick(RaceRestart, [this] { OnRaceRestartClick(); });
        OnClick(RaceX, [this] { OnRaceXClick(); });
    }
    if (ExitRace) {
        ExitRaceYes = Get<platform::Button>(Named(ExitRace.get(), "Yes"));
        ExitRaceNo = Get<platform::Button>(Named(ExitRace.get(), "No"));
        OnClick(ExitRaceYes, [this] { OnExitRaceYesClick(); });
        OnClick(ExitRaceNo, [this] { OnExitRaceNoClick(); });
    }
    if (RaceWatchVideo) {
        RaceVideoText = Get<platform::Text>(Child(RaceWatchVideo.get(), 0));
        RaceVideoYes = Get<platform::Button>(Child(RaceWatchVideo.get(), 1));
        RaceVideoNo = Get<platform::Button>(Child(RaceWatchVideo.get(), 2));
        OnClick(RaceVideoYes, [this] { OnRaceVideoYesClick(); });
        OnClick(RaceVideoNo, [this] { OnRaceVideoNoClick(); });
    }
    if (RaceOver) {
        RaceOverX = Get<platform::Button>(Child(Child(RaceOver.get(), 0), 3));
        OnClick(RaceOverX, [this] { OnRaceOverXClick(); });
    }
    if (MissionCompleted) {
        SceneObject* body = Child(MissionCompleted.get(), 0);
        MissionCompletedRewardText = Get<platform::Text>(Child(body, 1));
        MissionCompleted2X = Get<platform::Button>(Child(body, 2));
        MissionCompletedX = Get<platform::Button>(Child(body, 3));
        OnClick(MissionCompleted2X, [this] { OnMissionCompleted2XClick(); });
        OnClick(MissionCompletedX, [this] { OnMissionCompletedXClick(); });
    }

    // 7.
    if (PlayerCamera) CarCamera = PlayerCamera->gameObject().GetComponent<VehicleCamera>();
    if (Canvas) Canvas->SetActive(false);
    VehicleControlling = false;

    // 8. Clicks still sound while a dialog has paused all audio.
    if (Audio) Audio->SetIgnoreListenerPause(true);

    // 9.
    CameraInt = 2;
    OnChangeCamClick();

    // 10. Shadow quality.
    int q = prefs.GetInt(SaveKeys::ShadowQuality);
    if (prefs.GetInt(SaveKeys::SetShadowQuality) == 0) {
        SetShadowQuality(remote.GetInt("ShadowQuality", kRemoteShadowQuality));
        q = ShadowQuality();
    }
    ShadowsClicked(q);

    // 11. Shadow distance.
    if (prefs.GetFloat(SaveKeys::ShadowDistance) == 0) prefs.SetFloat(SaveKeys::ShadowDistance, 50);
    {
        float d = prefs.GetFloat(SaveKeys::ShadowDistance);
        if (ShadowsSlider) d = std::clamp(d, ShadowsSlider->minValue(), ShadowsSlider->maxValue());
        ApplyShadowDistance(d);
        if (ShadowsSlider) ShadowsSlider->SetValue(d);
    }

    // 12. Texture filtering.
    int a = prefs.GetInt(SaveKeys::AnisoLevel);
    if (prefs.GetInt(SaveKeys::SetAnisoLevel) == 0) {
        SetAnisoLimitCPU(remote.GetInt("AnisoLimitCPU", kRemoteAnisoLimitCPU));
        if (CPUTotal >= AnisoLimitCPU()) a = 1;
    }
    GraphicsClicked(a);

    // 13. Coins, and the first run's gifts.
    if (CoinsText) CoinsText->SetEnabled(true);
    TotalCoins = prefs.GetInt(SaveKeys::TotalCoins);
    if (prefs.GetInt(SaveKeys::SetAmmo) == 0) {
        TotalCoins = 10000;
        GunIK::PistolAmmo = 10;
        GunIK::PistolClips = 2;
        prefs.SetInt(SaveKeys::SetAmmo, 1);
    }
    if (Player)
        if (auto* gun = Player->GetComponentInChildren<GunIK>(true)) gun->UpdateAmmoText();

    // 14. Every new scene starts with the player on foot. The motorbike mount's flags are
    // cleared too: a reload during a mount would otherwise keep running the mount steps on
    // references of the old scene and refuse the jump button.
    Jump = ShowStuntsText = ShowWatchVideo = false;
    DrivingMission1Car = DrivingMission4Car = DrivingMission6Car = DrivingMission9Car = false;
    FlyingHelicopter = SetWeaponTarget = ResetWeaponTarget = GamePaused = false;
    EnterCar = ResetPlayer = ExitCar = SetEnterPosY = false;
    EnterMotor = false;
    CanResetPlayer = false;
    ExitMotor = false;
    StuntReward = 0;
    CurrentPlayer = Player;
    TotalColliders = 4;
    StuntTextTimer = 2;
    LoadingTimer = 1;

    // 15.
    Race = sc.Find("Race");
    RaceController = Race ? Race->GetComponent<RaceScript>() : nullptr;
    RacePointred = sc.Find("RacePointred");
    if (SceneObject* mph = sc.Find("MPHText")) MPHText = mph->GetComponent<platform::Text>();
    if (SceneObject* o = sc.Find("CarDoorAudio")) CarDoorAudio = o->GetComponent<platform::AudioSource>();
    if (SceneObject* o = sc.Find("WieldAudio")) WieldAudio = o->GetComponent<platform::AudioSource>();
    Ads = sc.FindObjectOfType<AdsScript>(true);
    SetWeaponStoreButtonPos(0);

    // 16. Camera speed.
    if (CameraSlider) {
        CameraSlider->SetMinValue(0.1f);
        CameraSlider->SetMaxValue(3);
    }
    if (prefs.GetFloat(SaveKeys::CameraVelocity) == 0) prefs.SetFloat(SaveKeys::CameraVelocity, 1);
    if (CameraSlider) CameraSlider->SetValue(prefs.GetFloat(SaveKeys::CameraVelocity));
    CameraControls::CameraVelocity = prefs.GetFloat(SaveKeys::CameraVelocity);
    CameraControlsRef = gameObject().GetComponentInChildren<CameraControls>(true);
    ControlScriptRef = gameObject().GetComponentInChildren<ControlScript>(true);
    CameraControls::Multiplier01 = 1;

    // 17.
    if (prefs.GetInt(SaveKeys::TotalCars) == 0) prefs.SetInt(SaveKeys::TotalCars, 5);

    // 18.
    ApplyTrafficDensity();

    // 19.
    if (Player) {
        PlayerC = Player->GetComponent<ThirdPersonCharacter>();
        PlayerU = Player->GetComponent<ThirdPersonUserControl>();
    }

    // 20.
    ApplyTallScreenLayout();

    // 21.
    if (ControllerGUI) ControllerGUI->SetEnabled(false);
    if (BugReport) {
        SceneObject* body = Child(BugReport.get(), 0);
        BugReportYes = Get<platform::Button>(Child(body, 2));
        BugReportX = Get<platform::Button>(Child(body, 3));
    }

    // 22.
    ShowStartScreen();

    // 23.
    if (prefs.GetInt(SaveKeys::CompletedAllRaceMissions) == 1) {
        if (RacePointred) RacePointred->SetActive(false);
        if (RaceMissionsPointred) RaceMissionsPointred->gameObject().SetActive(false);
        if (RaceController) RaceController->SetEnabled(false);
    }

    // 24. Adverts. ShowAds is never switched back off within a process.
    SetShowAdsInt(remote.GetInt("ShowAds", kRemoteShowAds));
    SetAdsTimerInt(remote.GetInt("AdsTimer", kRemoteAdsTimer));
    if (ShowAdsInt() == 1) ShowAds = true;
    AdTimer = static_cast<float>(AdsTimerInt());
    platform::AdService::Instance().Initialize(kGameId, false);

    // 25.
    if (prefs.GetInt(SaveKeys::SetVSync) == 0) prefs.SetInt(SaveKeys::VSync, 1);
    VSyncClicked();

    // 26.
    if (Player) PlayerAnimator = Player->GetComponent<platform::Animator>();
    InitializeDictionaries();
    if (!DidReportStats) {
        platform::Analytics::Instance().CustomEvent("Stats", StatsDictionary);
        DidReportStats = true;
    }

    // 27. Level.
    if (SceneObject* o = sc.Find("LevelSlider")) LevelSlider = o->GetComponent<platform::Slider>();
    if (SceneObject* o = sc.Find("LevelText")) LevelText = o->GetComponent<platform::Text>();
    TotalXP = prefs.GetInt(SaveKeys::TotalXP);
    if (prefs.GetInt(SaveKeys::PlayerLevel) == 0) prefs.SetInt(SaveKeys::PlayerLevel, 1);
    PlayerLevel = prefs.GetInt(SaveKeys::PlayerLevel);
    if (LevelUpDialog) {
        SceneObject* body = Child(LevelUpDialog.get(), 0);
        LevelUpRewardText = Get<platform::Text>(Child(body, 1));
        LevelUp2X = Get<platform::Button>(Child(body, 2));
        LevelUpX = Get<platform::Button>(Child(body, 3));
        OnClick(LevelUp2X, [this] { OnLevelUp2XClick(); });
        OnClick(LevelUpX, [this] { OnLevelUpXClick(); });
    }
    UpdatePlayerLevel();

    // 28. Health.
    PlayerTotals = 100;
    if (SceneObject* o = sc.Find("TotalsSlider")) PlayerTotalsSlider = o->GetComponent<platform::Slider>();
    if (SceneObject* o = sc.Find("PlayerTotalsText")) PlayerTotalsText = o->GetComponent<platform::Text>();
    if (GameOver) {
        SceneObject* body = Child(GameOver.get(), 0);
        GameOverYes = Get<platform::Button>(Child(body, 2));
        GameOverX = Get<platform::Button>(Child(body, 3));
        OnClick(GameOverYes, [this] { OnGameOverYesClick(); });
        OnClick(GameOverX, [this] { OnGameOverXClick(); });
    }
    UpdatePlayerTotals();

    // 29.
    if (SceneObject* o = sc.Find("KillRewardText")) {
        KillRewardText = o->GetComponent<platform::Text>();
        o->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        if (KillRewardText) KillRewardText->SetEnabled(false);
    }
    RewardTextSize = 0.5f;
    ShowKillRewardText = false;
    if (SceneObject* o = sc.Find("EnemyKilledAudio")) {
        EnemyKilledAudio = o->GetComponent<platform::AudioSource>();
        if (EnemyKilledAudio) EnemyKilledSound = EnemyKilledAudio->clip();
    }
    PlayerKilledTimer = 2.3f;
    CrimeLevel = 0;
    if (SceneObject* o = sc.Find("LockGUI")) LockGUI = o->GetComponent<platform::RawImage>();
    if (SettingsCanvas) SettingsCanvas->SetActive(false);

    // 30. Weapon store.
    if (WeaponStore) {
        SceneObject* bars = Child(WeaponStore.get(), 1);
        WeaponStoreSliders.clear();
        for (int i = 0; i < 4; ++i) WeaponStoreSliders.push_back(Get<platform::Slider>(Child(bars, i)));
        StoreCoinsText = Get<platform::Text>(Child(WeaponStore.get(), 2));
        StorePriceText = Get<platform::Text>(Child(WeaponStore.get(), 3));
        StoreAmmoText = Get<platform::Text>(Child(WeaponStore.get(), 4));
    }
    StoreWeaponInt = 1;
    UpdateStoreWeapons();

    // 31.
    SeekSteer::CanSetEnterArea = true;
    EnableMotorScripts = true;

    // 32. Texture resolution; weak devices run at half resolution without changing the setting.
    if (prefs.GetInt(SaveKeys::SetTextureQuality) == 0) {
        prefs.SetInt(SaveKeys::SetTextureQuality, 1);
        prefs.SetInt(SaveKeys::HQTextures, 1);
    }
    ResolutionClicked(prefs.GetInt(SaveKeys::HQTextures));
    SetCPUResMin(remote.GetInt("CPUResMin", kRemoteCPUResMin));
    if (CPUTotal <= CPUResMin()) ResolutionClicked(0);

    // 33. Steering.
    int steering = prefs.GetInt(SaveKeys::SteeringInt);
    if (prefs.GetInt(SaveKeys::SetSteeringInt) == 0) {
        SetSetSteeringInt(remote.GetInt("SteeringInt", kRemoteSteeringInt));
        steering = SetSteeringInt();
        prefs.SetInt(SaveKeys::SetSteeringInt, 1);
    }
    SteeringClicked(steering);
    VehicleController::SteeringInt = steering;

    // 34.
    SetOceanTotals = false;

    // 35. Start vehicle.
    CarSpawn = sc.FindObjectOfType<CarSpawnScript>(true);
    if (SceneObject* starts = sc.Find("StartVehicles")) {
        bool anyActive = false;
        for (platform::Transform* c : starts->transform().children()) anyActive = anyActive || c->gameObject().activeSelf();
        if (!anyActive) {
            SetStartVehicleInt(remote.GetInt("StartVehicleInt", kRemoteStartVehicleInt));
            if (CarSpawn) CarSpawn->SpawnStartVehicle(StartVehicleInt());
        }
        if (prefs.GetInt(SaveKeys::BuildingInt) != 0) starts->SetActive(false);
    }

    // 36. The engine layer has no performance reporting to switch off.
    UpdateCoinsText();
}

void GUIControls::ApplyTrafficDensity() {
    auto& prefs = platform::PreferenceStore::Instance();
    SetCarSpawnLimit1(0.3f);
    float p = std::clamp(platform::Mathf::InverseLerp(kTrafficCpuLow, kTrafficCpuHigh, static_cast<float>(CPUTotal)),
                         CarSpawnLimit1(), kTrafficMax);
    float s = prefs.GetFloat(SaveKeys::SpawnTimer);
    if (s != 0) {
        if (CarsSlider) CarsSlider->SetValue(kSpawnTimerBase - s);
        CarSpawnScript::SpawnTimerFloat = s;
        CarSpawnScript::TotalCarsInt = TotalCars();
        return;
    }
    // Without a slider the position is the slider value itself (a 0..1 range).
    float value = p;
    if (CarsSlider) {
        CarsSlider->SetNormalizedValue(p);
        value = CarsSlider->value();
    }
    CarSpawnScript::SpawnTimerFloat = kSpawnTimerBase - value;
    prefs.SetFloat(SaveKeys::SpawnTimer, kSpawnTimerBase - value);
    CarSpawnScript::TotalCarsInt = TotalCars();
}

void GUIControls::ApplyTallScreenLayout() {
    float ratio = static_cast<float>(platform::Screen::height()) / static_cast<float>(platform::Screen::width());
    if (ratio <= kTallScreenRatio) return;
    SetAnchored(HubLookup::ObjectOf(PauseButtonNew), {-450, -55});
    SetAnchored(HubLookup::ObjectOf(CameraButton), {-450, -165});
    SetAnchored(HubLookup::ObjectOf(SwitchCarButton), {-450, -285});
    SetAnchored(HubLookup::ObjectOf(CoinsText), {100, -34});
}

void GUIControls::ShowStartScreen() {
    SceneObject* gameCanvas = Child(&gameObject(), 0);
    SceneObject* startCanvas = Child(&gameObject(), 1);
    SceneObject* camObject = PlayerCamera ? &PlayerCamera->gameObject() : nullptr;
    SceneObject* camChild = Child(camObject, 0);
    if (EnableStartscreen) {
        if (auto* c = Get<platform::Canvas>(gameCanvas)) c->SetEnabled(false);
        if (startCanvas) startCanvas->SetActive(true);
        if (CameraCanvas) CameraCanvas->SetEnabled(false);
        if (camChild) camChild->SetActive(false);
        // The start-screen view: over the open ground, looking along +x at the player.
        if (camObject) {
            camObject->transform().SetPosition({-70, 14, 14});
            camObject->transform().SetEulerAngles({0, 90, 0});
        }
        CameraOrbit::SetPos = false;
        StartScreenTimer = 0.5f;
        SetGameTimeScale(1);
        FreezeTimer = 1;
        StartFreezeTimer = true;
    } else {
        CameraOrbit::SetPos = true;
        if (camChild) camChild->SetActive(true);
        if (StartScreen) StartScreen->SetActive(false);
    }
}
