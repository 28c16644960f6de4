/*
 * Shows rewarded and plain video adverts and pays out for the rewarded ones. ShowRewardedAd starts
 * an advert, and its result comes back to HandleShowResult, where the purpose flags decide between
 * coins and a call to the hub. With the local service, HouseAdvertStep, run from Update, draws the
 * advert window and holds time and sound, and the close button reports the result to the service.
 */
#include "economy/AdsScript.h"

#include <cmath>
#include <string>

#include "core/GUIControls.h"
#include "core/SaveKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
// Null when the running service is of another type; the house advert code then does nothing.
platform::LocalAdService* Local() { return dynamic_cast<platform::LocalAdService*>(&platform::AdService::Instance()); }
}  // namespace

void AdsScript::Awake() { RewardedVideo = this; }

void AdsScript::OnDestroy() {
    // Another instance may have put itself here in its own Awake; clearing without the test would
    // drop that one.
    if (RewardedVideo == this) RewardedVideo = nullptr;
}

void AdsScript::InitializeService() {
    auto& ads = platform::AdService::Instance();
    if (!ads.IsInitialized()) ads.Initialize(kGameId, platform::AdService::TestModeSetting());
}

void AdsScript::Start() {
    InitializeService();
    ShowRaceVideo = false;
    GUI = scene().Find("GUI");
    if (AdsScriptText) AdsScriptText->SetEnabled(false);
    if (AdsScriptTextBack) AdsScriptTextBack->SetEnabled(false);
    if (HouseAdvert) HouseAdvert->SetActive(false);
    if (HouseAdvertClose) HouseAdvertClose->onClick.AddListener([this] { OnHouseAdvertCloseClick(); });
}

void AdsScript::ShowRewardedAd() {
    auto& ads = platform::AdService::Instance();
    if (!ads.IsReady("rewardedVideo")) return;
    // The callback looks up RewardedVideo when the result arrives instead of capturing this,
    // because the object may be destroyed while the advert is up. The result is then dropped.
    ads.Show("rewardedVideo", [](platform::AdResult r) {
        if (RewardedVideo) RewardedVideo->HandleShowResult(r);
    });
    auto& prefs = platform::PreferenceStore::Instance();
    // Counted when the advert is shown, so one that is skipped later counts too.
    prefs.SetInt(SaveKeys::TotalVideosWatched, prefs.GetInt(SaveKeys::TotalVideosWatched) + 1);
    if (GUIControls* hub = GUIControls::Find()) ++hub->VideosWatched;
    ShowRewardedVideo = true;
}

void AdsScript::ShowAd() {
    auto& ads = platform::AdService::Instance();
    // The result is ignored: this advert gives no reward, and a failure shows no message.
    if (ads.IsReady("video")) ads.Show("video", [](platform::AdResult) {});
}

void AdsScript::ClearPurposes() {
    ShowRewardedVideo = ShowRaceVideo = ShowMissionVideo = ShowLevelUpVideo = ShowGameOverVideo = false;
}

// Only shows the text. The caller must also set StartTextTimer and AdsScriptTextTimer, or Update
// will not hide it again.
void AdsScript::ShowMessage(const std::string& text) {
    if (!AdsScriptText) return;
    AdsScriptText->text = text;
    AdsScriptText->SetEnabled(true);
    if (AdsScriptTextBack) AdsScriptTextBack->SetEnabled(true);
}

void AdsScript::HandleShowResult(platform::AdResult result) {
    using platform::AdResult;
    GUIControls* hub = GUIControls::Find();
    if (result == AdResult::Failed || result == AdResult::Skipped) {
        if (result == AdResult::Failed) ShowMessage("No ads available.\nTry again later.");
        if (result == AdResult::Skipped && ShowRewardedVideo) ShowMessage("Don't skip the ad\nto earn the coins.");
        StartTextTimer = true;
        AdsScriptTextTimer = 1.5f;
        // The dialog that asked is still open: the game stays paused under it until it closes.
        if (!(AskingDialog && AskingDialog->activeInHierarchy())) GUIControls::SetGameTimeScale(1);
        ClearPurposes();
        AskingDialog = nullptr;
        return;
    }
    if (!ShowRewardedVideo) return;  // an interstitial that finished
    if (hub) {
        // With none of the four special purposes set, the advert was watched for coins. The texts
        // that depend on the balance are refreshed along with it.
        if (!ShowRaceVideo && !ShowMissionVideo && !ShowLevelUpVideo && !ShowGameOverVideo) {
            GUIControls::TotalCoins = GUIControls::AddSaturated(GUIControls::TotalCoins, 5000);
            hub->UpdateCoinsText();
            ShowMessage("+$5000");
            StartTextTimer = true;
            AdsScriptTextTimer = 1.5f;
            hub->UpdateWeaponStoreTexts();
            hub->UpdateBuyWeaponText();
        }
        // These tests are independent, not alternatives: if two flags were set, both hub calls
        // would run.
        if (ShowRaceVideo) hub->OnWatchedVideo(0);
        if (ShowMissionVideo) hub->OnWatchedMissionVideo();
        if (ShowLevelUpVideo) hub->OnWatchedLevelUpVideo();
        if (ShowGameOverVideo) hub->OnWatchedGameOverVideo();
    }
    // Cleared even when there is no hub to pay through, so that a later advert cannot pay for an
    // old purpose.
    ClearPurposes();
    AskingDialog = nullptr;
}

void AdsScript::Update() {
    if (StartTextTimer) {
        // Unscaled time lets the message run out even while the game is paused at time scale 0.
        AdsScriptTextTimer -= platform::Time::unscaledDeltaTime();
        if (AdsScriptTextTimer <= 0) {
            if (AdsScriptText) AdsScriptText->SetEnabled(false);
            if (AdsScriptTextBack) AdsScriptTextBack->SetEnabled(false);
            StartTextTimer = false;
        }
    }
    HouseAdvertStep();
}

// The service holds a shown advert until the player closes it (the window): the house advert
// covers the screen meanwhile, with the game and its sound held.
void AdsScript::HouseAdvertStep() {
    platform::LocalAdService* local = Local();
    // The window is used only when the local service waits for the player; with AutoComplete on it
    // stays hidden.
    const bool showing = local && !local->AutoComplete() && local->IsShowing();
    if (!showing) {
        // advertTime_ doubles as the state: -1 while no window is up, otherwise the real seconds
        // it has been showing. Its sign thus tells the first step of an advert and the first step
        // after it from those between.
        if (advertTime_ >= 0) {
            advertTime_ = -1;
            if (HouseAdvert) HouseAdvert->SetActive(false);
        }
        return;
    }
    if (advertTime_ < 0) {
        advertTime_ = 0;
        advertLength_ = local->ShowingPlacement() == "rewardedVideo" ? kRewardedVideoLength : kVideoLength;
        // Both values must be read before they are overwritten below. An advert opened over a
        // paused game then returns to time scale 0 and not to 1.
        timeScaleBefore_ = platform::Time::timeScale();
        audioPausedBefore_ = platform::AudioListener::pause;
        platform::Time::SetTimeScale(0);
        platform::AudioListener::pause = true;
        if (HouseAdvert) HouseAdvert->SetActive(true);
    } else {
        advertTime_ += platform::Time::unscaledDeltaTime();
    }
    if (HouseAdvertText) {
        // Rounded up, so 4.2 seconds left reads as 5, and 0 is reached only when the full length
        // has passed.
        const int left = static_cast<int>(std::ceil(advertLength_ - advertTime_));
        HouseAdvertText->text = left > 0 ? "Advert ends in " + std::to_string(left) + " s" : "Thanks for watching!";
    }
}

// Closed before its length the advert counts as skipped; after it, as the service's result.
void AdsScript::OnHouseAdvertCloseClick() {
    platform::LocalAdService* local = Local();
    if (!local || !local->IsShowing() || advertTime_ < 0) return;
    // Restored before Complete, because the result handler may set the time scale itself, as it
    // does after a skip; restoring afterwards could undo that.
    platform::Time::SetTimeScale(timeScaleBefore_);
    platform::AudioListener::pause = audioPausedBefore_;
    // A close at exactly the full length is not a skip, which agrees with the countdown text
    // changing at 0.
    if (advertTime_ < advertLength_)
        local->Complete(platform::AdResult::Skipped);
    else
        local->Complete();
    // Makes a second click return at the test above.
    advertTime_ = -1;
    if (HouseAdvert) HouseAdvert->SetActive(false);
}
