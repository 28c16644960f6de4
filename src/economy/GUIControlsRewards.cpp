// Reward dialogs and adverts on the hub. The interstitial and the collect and "No" buttons are
// complete; rewarded videos and their rewards are minimal for now: the reward-dialogs feature
// fills them in later.
#include "core/GUIControls.h"
#include "core/HubLookup.h"
#include "platform/services/RemoteConfig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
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
    TotalCoins = AddSaturated(TotalCoins, LevelUpReward);
    UpdateCoinsText();
    SetGameTimeScale(1);
    PlayClick();
}

void GUIControls::OnMissionCompletedXClick() {
    if (MissionCompleted) MissionCompleted->SetActive(false);
    SetGameTimeScale(1);
    platform::AudioListener::pause = false;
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

void GUIControls::OnWatchVideoYesClick() {}
void GUIControls::OnGameOverYesClick() {}
void GUIControls::OnGameOverXClick() {}
void GUIControls::OnLevelUp2XClick() {}
void GUIControls::OnMissionCompleted2XClick() {}
void GUIControls::OnRaceVideoYesClick() {}
void GUIControls::OnWatchedVideo(int Restart) {}
void GUIControls::OnWatchedMissionVideo() {}
// Doubles what the dialog offers: after a multiple level-up that is every level's reward. The
// double button goes off, so the reward doubles once.
void GUIControls::OnWatchedLevelUpVideo() {
    LevelUpReward = AddSaturated(LevelUpReward, LevelUpReward);
    if (LevelUpRewardText) LevelUpRewardText->text = "Reward: " + std::to_string(LevelUpReward);
    if (LevelUp2X) LevelUp2X->SetInteractable(false);
    if (Audio && CompletedSound) Audio->PlayOneShot(CompletedSound);
}
void GUIControls::OnWatchedGameOverVideo() {}

// ---- Start-up steps ----

namespace {
// Defaults of the remote configuration, used when the service has no value.
constexpr int kRemoteShowAds = 0;
constexpr int kRemoteAdsTimer = 150;  // seconds between interstitials
// The advert service's identifier for this game.
constexpr const char* kGameId = "1374926";
}  // namespace

// Result dialogs, by child position.
void GUIControls::WireResultDialogs() {
    using namespace HubLookup;
    using platform::SceneObject;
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
}

// ShowAds is never switched back off within a process.
void GUIControls::StartAdverts() {
    auto& remote = platform::RemoteConfig::Instance();
    SetShowAdsInt(remote.GetInt("ShowAds", kRemoteShowAds));
    SetAdsTimerInt(remote.GetInt("AdsTimer", kRemoteAdsTimer));
    if (ShowAdsInt() == 1) ShowAds = true;
    AdTimer = static_cast<float>(AdsTimerInt());
    platform::AdService::Instance().Initialize(kGameId, false);
}
