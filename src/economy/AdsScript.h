#pragma once

#include <string>

#include "core/Statics.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/services/AdService.h"

namespace platform {
class SceneObject;
class Text;
class Button;
class Image;
}  // namespace platform

// Statics: one line each (see core/Statics.h).
#define ADSSCRIPT_STATICS(X)                                                                    \
    X(AdsScript*, RewardedVideo, nullptr)                                                       \
    X(bool, StartTextTimer, false)                                                              \
    X(float, AdsScriptTextTimer, 1.5f) /* real seconds the result message stays */             \
    X(bool, ShowRewardedVideo, false) /* a rewarded video was requested */                      \
    X(bool, ShowRaceVideo, false)                                                               \
    X(bool, ShowMissionVideo, false)                                                            \
    X(bool, ShowLevelUpVideo, false)                                                            \
    X(bool, ShowGameOverVideo, false)                                                           \
    X(platform::Ref<platform::SceneObject>, AskingDialog, nullptr) /* stays paused meanwhile */

// The advert controller: rewarded videos and what their results pay. In the window a shown
// advert is the game's own full-screen house advert, closed by the player.
class AdsScript : public platform::Behaviour {
public:
    BAYSIDE_STATICS(AdsScript, ADSSCRIPT_STATICS)

    // The advertising service's identifier for this game (seven digits).
    static constexpr const char* kGameId = "1374926";
    // Real seconds a house advert runs before closing it counts as watched.
    static constexpr float kVideoLength = 4;          // "video", the interstitial
    static constexpr float kRewardedVideoLength = 6;  // "rewardedVideo"

    platform::Ref<platform::SceneObject> GUI;
    platform::Ref<platform::Text> AdsScriptText;  // result messages
    platform::Ref<platform::Image> AdsScriptTextBack;  // shows with them
    // The house advert (window only): the full-screen canvas, its countdown and close button.
    platform::Ref<platform::SceneObject> HouseAdvert;
    platform::Ref<platform::Text> HouseAdvertText;
    platform::Ref<platform::Button> HouseAdvertClose;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowRewardedAd();
    void HandleShowResult(platform::AdResult result);
    void ShowAd();

    // Initialises the service unless it already is: once per process, test mode as the setting says.
    static void InitializeService();
    // Seconds the house advert has been on screen; negative when none shows.
    float AdvertTime() const { return advertTime_; }
    void OnHouseAdvertCloseClick();

private:
    void ClearPurposes();
    void ShowMessage(const std::string& text);
    void HouseAdvertStep();

    float advertTime_ = -1;
    float advertLength_ = 0;
    float timeScaleBefore_ = 1;
    bool audioPausedBefore_ = false;
};
