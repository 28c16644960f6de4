// Reward dialogs and adverts on the hub: the rewarded-video buttons, the rewards a finished
// video pays, the collect and "No" buttons, the interstitial.
#include "core/GUIControls.h"
#include "combat/GunIK.h"
#include "combat/RifleScript.h"
#include "platform/animation/Animator.h"
#include "core/HubLookup.h"
#include "platform/services/RemoteConfig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AdService.h"
#include "economy/AdsScript.h"
#include "vehicles/CarScript.h"

// Shows the interstitial if one is ready and otherwise does nothing. The result is ignored, since
// this advert pays no reward.
void GUIControls::ShowAd() {
    auto& ads = platform::AdService::Instance();
    if (ads.IsReady("video")) ads.Show("video", [](platform::AdResult) {});
}

void GUIControls::OnWatchVideoNoClick() {
    if (WatchVideo) WatchVideo->SetActive(false);
    ShowWatchVideo = false;
    PlayClick();
}

// Pays the offered sum, doubled or not. LevelUpReward keeps its value afterwards, but LevelUp
// ignores it once the dialog is closed, so closing the dialog is what marks the reward as
// collected.
void GUIControls::OnLevelUpXClick() {
    if (LevelUpDialog) LevelUpDialog->SetActive(false);
    TotalCoins = AddSaturated(TotalCoins, LevelUpReward);
    UpdateCoinsText();
    SetGameTimeScale(1);
    PlayClick();
}

void GUIControls::OnMissionCompletedXClick() {
    if (MissionCompleted) MissionCompleted->SetActive(false);
    // Time must resume before UpdatePlayerLevel runs. If the mission's experience completes a
    // level, LevelUp pauses the game again for its own dialog, and setting the scale to 1 after
    // that would let the game run behind it.
    SetGameTimeScale(1);
    platform::AudioListener::pause = false;
    // Coins and experience are paid only here, so a video watched beforehand has already doubled
    // both amounts.
    TotalCoins = AddSaturated(TotalCoins, MissionReward);
    UpdateCoinsText();
    TotalXP = AddSaturated(TotalXP, MissionRewardXP);
    UpdatePlayerLevel();
    PlayClick();
}

void GUIControls::OnRaceVideoNoClick() {
    if (RaceWatchVideo) RaceWatchVideo->SetActive(false);
    PlayClick();
}

// Shows the notice and sets its timer to 1. Another failed request while it is showing starts the
// timer again.
void GUIControls::ShowNoAdsNotice() {
    if (AdsText) {
        AdsText->text = "No Ads Available";
        AdsText->SetEnabled(true);
    }
    ShowNoAdsText = true;
    NoAdsTextTimer = 1;
}

// Common path for the rewarded videos. The purpose flag records which reward the video is for, and
// null means the coins video, which has no flag. Returning true means that the video was
// requested, not that it was watched: the rewards are paid in the OnWatched methods.
bool GUIControls::RequestRewardedVideo(bool* purpose, platform::SceneObject* asking) {
    AdsScript* ads = AdsScript::RewardedVideo;
    if (ads && platform::AdService::Instance().IsReady("rewardedVideo")) {
        // The flag and the asking dialog are recorded before the video starts, so both are in
        // place by the time it can report a result.
        if (purpose) *purpose = true;
        AdsScript::AskingDialog = asking;
        ads->ShowRewardedAd();
        return true;
    }
    // Clears the flag on failure, so that a request that never ran can't decide the reward of a
    // later video.
    if (purpose) *purpose = false;
    ShowNoAdsNotice();
    return false;
}

// The coins video, from the coins-video dialog or the store's "Watch Video".
void GUIControls::OnWatchVideoYesClick() {
    // With the coins-video dialog closed, the request must have come from the store, so the store
    // is recorded as the asking dialog.
    platform::SceneObject* asking = WatchVideo && WatchVideo->activeSelf() ? WatchVideo.get() : WeaponStore.get();
    if (RequestRewardedVideo(nullptr, asking)) {
        ShowWatchVideo = false;
    } else {
        ShowWatchVideo = false;
        // Without a video the dialog closes at once. After a successful request it stays open,
        // recorded as the asking dialog.
        if (WatchVideo) WatchVideo->SetActive(false);
    }
    PlayClick();
}

// The result isn't needed: if no video is available the notice appears and the game-over dialog
// stays open, so the player can still decline.
void GUIControls::OnGameOverYesClick() {
    RequestRewardedVideo(&AdsScript::ShowGameOverVideo, GameOver.get());
    PlayClick();
}

void GUIControls::OnLevelUp2XClick() {
    if (LevelUp2X && !LevelUp2X->interactable()) return;  // this offer was doubled already
    // The dialog stays open whether or not a video starts, and the reward can still be collected
    // undoubled.
    RequestRewardedVideo(&AdsScript::ShowLevelUpVideo, LevelUpDialog.get());
    PlayClick();
}

// Opens the question that races and missions share. The dialog doesn't know which of them asked;
// ShowRace2XVideo holds that for OnRaceVideoYesClick.
void GUIControls::ShowRaceVideo(int Restart) {
    if (Restart != 0) return;  // the game only ever offers the double reward
    if (RaceVideoText) RaceVideoText->text = "Watch a quick video\nto double rewards?";
    if (RaceWatchVideo) RaceWatchVideo->SetActive(true);
}

void GUIControls::OnMissionCompleted2XClick() {
    ShowRaceVideo(0);
    // False marks the question as being about the mission reward, so the "Yes" button requests the
    // mission video and not the race one.
    ShowRace2XVideo = false;
    PlayClick();
}

void GUIControls::OnRaceVideoYesClick() {
    // Picks the flag of the reward in question, while the next statement clears the other one.
    // Were both set, one video could count for a race and a mission.
    bool* purpose = ShowRace2XVideo ? &AdsScript::ShowRaceVideo : &AdsScript::ShowMissionVideo;
    (ShowRace2XVideo ? AdsScript::ShowMissionVideo : AdsScript::ShowRaceVideo) = false;
    // On failure the question closes here. After a successful request it stays until
    // OnWatchedVideo or OnWatchedMissionVideo hides it.
    if (!RequestRewardedVideo(purpose, RaceWatchVideo.get()))
        if (RaceWatchVideo) RaceWatchVideo->SetActive(false);
    PlayClick();
}

void GUIControls::OnWatchedVideo(int Restart) {
    if (Restart != 0) return;
    // Doubles by adding the reward to itself with the int limit kept: 1500 becomes 3000, and
    // 1500000000 stops at 2147483647. Race2X goes off below, so the reward can't be doubled again
    // from that button.
    RaceReward = AddSaturated(RaceReward, RaceReward);
    if (RaceRewardText) RaceRewardText->text = "Reward: " + std::to_string(RaceReward) + "$";
    if (Race2X) Race2X->SetInteractable(false);
    if (RaceWatchVideo) RaceWatchVideo->SetActive(false);
}

// Doubles both parts of the mission reward, so $2000 and 150 XP become $4000 and 300 XP. Nothing
// is paid yet: the mission dialog is still open, and its collect button adds the new amounts.
void GUIControls::OnWatchedMissionVideo() {
    MissionReward = AddSaturated(MissionReward, MissionReward);
    MissionRewardXP = AddSaturated(MissionRewardXP, MissionRewardXP);
    if (MissionCompletedRewardText)
        MissionCompletedRewardText->text =
            "+$" + std::to_string(MissionReward) + "\n+" + std::to_string(MissionRewardXP) + " XP";
    if (MissionCompleted2X) MissionCompleted2X->SetInteractable(false);
    if (RaceWatchVideo) RaceWatchVideo->SetActive(false);
    if (Audio && CompletedSound) Audio->PlayOneShot(CompletedSound);
}

// Doubles what the dialog offers: after a multiple level-up that is every level's reward. The
// double button goes off, so the reward doubles once.
void GUIControls::OnWatchedLevelUpVideo() {
    // Only the offer changes. An offer of $6000 becomes $12000, and the coins arrive when
    // OnLevelUpXClick closes the dialog.
    LevelUpReward = AddSaturated(LevelUpReward, LevelUpReward);
    if (LevelUpRewardText) LevelUpRewardText->text = "Reward: " + std::to_string(LevelUpReward);
    if (LevelUp2X) LevelUp2X->SetInteractable(false);
    if (Audio && CompletedSound) Audio->PlayOneShot(CompletedSound);
}
// The revive: full health, and a car the player died in is repaired.
void GUIControls::OnWatchedGameOverVideo() {
    SetGameTimeScale(1);
    PlayerTotals = 100;
    UpdatePlayerTotals();
    if (GameOver) GameOver->SetActive(false);
    if (GameOverCar)
        if (auto* car = GameOverCar->GetComponent<CarScript>()) car->ResetCar();
    SetLockGUI(false);
    if (Audio && CompletedSound) Audio->PlayOneShot(CompletedSound);
}

// Accepting death. A death in a vehicle reloads at once; a death on foot plays the fall first
// and the frame loop reloads after PlayerKilledTimer.
void GUIControls::OnGameOverXClick() {
    // The walk-away fall needs the timer running and the player on foot. In a vehicle, or with no
    // timer started, the scene reloads straight away.
    if (!StartPlayerKilledTimer || VehicleControlling) {
        if (Loading) Loading->SetActive(true);
        // Further clicks while the reload is pending find the flag set, so the scene is reloaded
        // once.
        if (!reloadRequested_) {
            reloadRequested_ = true;
            platform::SceneManager::ReloadActiveScene();
        }
        return;
    }
    if (GameOver) GameOver->SetActive(false);
    PlayClick();
    if (PlayerAnimator) PlayerAnimator->SetBool("Shot", true);
    // Drops a pending request to enter or leave a car, so it can't take effect during the fall.
    EnterCar = ExitCar = false;
    PlayerKilled = true;
    SetGameTimeScale(1);
    if (Player) {
        if (auto* gun = Player->GetComponent<GunIK>()) gun->DropWeapon();
        if (auto* scope = Player->GetComponent<RifleScript>()) scope->OnResetAimMissions();
    }
}

// ---- Start-up steps ----

namespace {
// Defaults of the remote configuration, used when the service has no value.
constexpr int kRemoteShowAds = 0;
constexpr int kRemoteAdsTimer = 150;  // seconds between interstitials
}  // namespace

// Result dialogs, by child position.
void GUIControls::WireResultDialogs() {
    using namespace HubLookup;
    using platform::SceneObject;
    // Each dialog is wired only if the scene has it. Controls found by child position depend on
    // the order in the scene, so a child moved or inserted there shifts the bindings here.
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
        // These two are looked up by name, so they can be reordered but not renamed.
        ExitRaceYes = Get<platform::Button>(Named(ExitRace.get(), "Yes"));
        ExitRaceNo = Get<platform::Button>(Named(ExitRace.get(), "No"));
        OnClick(ExitRaceYes, [this] { OnExitRaceYesClick(); });
        OnClick(ExitRaceNo, [this] { OnExitRaceNoClick(); });
    }
    if (RaceWatchVideo) {
        // The question's controls are direct children of the dialog, without the inner body that
        // the result dialogs have.
        RaceVideoText = Get<platform::Text>(Child(RaceWatchVideo.get(), 0));
        RaceVideoYes = Get<platform::Button>(Child(RaceWatchVideo.get(), 1));
        RaceVideoNo = Get<platform::Button>(Child(RaceWatchVideo.get(), 2));
        OnClick(RaceVideoYes, [this] { OnRaceVideoYesClick(); });
        OnClick(RaceVideoNo, [this] { OnRaceVideoNoClick(); });
    }
    if (RaceOver) {
        // The button is the fourth child of the dialog's first child, counted from 0.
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
}

// ShowAds is never switched back off within a process.
void GUIControls::StartAdverts() {
    auto& remote = platform::RemoteConfig::Instance();
    SetShowAdsInt(remote.GetInt("ShowAds", kRemoteShowAds));
    SetAdsTimerInt(remote.GetInt("AdsTimer", kRemoteAdsTimer));
    if (ShowAdsInt() == 1) ShowAds = true;
    // The countdown starts at the full interval, so the first interstitial isn't due straight
    // after start-up: 150 seconds if the service gives no other value.
    AdTimer = static_cast<float>(AdsTimerInt());
    // One initialisation per process, by the advert controller; test mode is a setting.
    AdsScript::InitializeService();
}
