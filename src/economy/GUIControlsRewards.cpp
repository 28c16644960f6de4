// Reward dialogs and adverts on the hub. The interstitial and the collect and "No" buttons are
// complete; rewarded videos and their rewards are minimal for now: the reward-dialogs feature
// fills them in later.
#include "core/GUIControls.h"
#include "combat/GunIK.h"
#include "combat/RifleScript.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AdService.h"

void GUIControls::ShowAd() {
    auto& ads = platform::AdService::Instance();
    if (ads.IsReady("video")) ads.Show("video", [](platform::AdResult) {});
}

void GUIControls::OnWatchVideoNoClick() {
    if (WatchVideo) WatchVideo->SetActive(false);
    ShowWatchVideo = false;
    PlayClick();
}

void GUIControls::OnLevelUpXClick() {
    if (LevelUpDialog) LevelUpDialog->SetActive(false);
    TotalCoins += LevelUpReward;
    UpdateCoinsText();
    SetGameTimeScale(1);
    PlayClick();
}

void GUIControls::OnMissionCompletedXClick() {
    if (MissionCompleted) MissionCompleted->SetActive(false);
    SetGameTimeScale(1);
    platform::AudioListener::pause = false;
    TotalCoins += MissionReward;
    UpdateCoinsText();
    TotalXP += MissionRewardXP;
    UpdatePlayerLevel();
    PlayClick();
}

void GUIControls::OnRaceVideoNoClick() {
    if (RaceWatchVideo) RaceWatchVideo->SetActive(false);
    PlayClick();
}

void GUIControls::OnWatchVideoYesClick() {}
void GUIControls::OnGameOverYesClick() {}
void GUIControls::OnLevelUp2XClick() {}
void GUIControls::OnMissionCompleted2XClick() {}
void GUIControls::OnRaceVideoYesClick() {}
void GUIControls::OnWatchedVideo(int Restart) {}
void GUIControls::OnWatchedMissionVideo() {}
void GUIControls::OnWatchedLevelUpVideo() {}
void GUIControls::OnWatchedGameOverVideo() {}

// Accepting death. A death in a vehicle reloads at once; a death on foot plays the fall first
// and the frame loop reloads after PlayerKilledTimer.
void GUIControls::OnGameOverXClick() {
    if (!StartPlayerKilledTimer || VehicleControlling) {
        if (Loading) Loading->SetActive(true);
        if (!reloadRequested_) {
            reloadRequested_ = true;
            platform::SceneManager::ReloadActiveScene();
        }
        return;
    }
    if (GameOver) GameOver->SetActive(false);
    PlayClick();
    if (PlayerAnimator) PlayerAnimator->SetBool("Shot", true);
    EnterCar = ExitCar = false;
    PlayerKilled = true;
    SetGameTimeScale(1);
    if (Player) {
        if (auto* gun = Player->GetComponent<GunIK>()) gun->DropWeapon();
        if (auto* scope = Player->GetComponent<RifleScript>()) scope->OnResetAimMissions();
    }
}
