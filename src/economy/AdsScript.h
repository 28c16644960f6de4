#pragma once

#include "core/Statics.h"

#include "platform/scene/Behaviour.h"

// Statics: one line each (see core/Statics.h).
#define ADSSCRIPT_STATICS(X)              \
    X(AdsScript*, RewardedVideo, nullptr) \
    X(bool, ShowRewardedVideo, false)     \
    X(bool, ShowRaceVideo, false)         \
    X(bool, ShowMissionVideo, false)      \
    X(bool, ShowLevelUpVideo, false)      \
    X(bool, ShowGameOverVideo, false)

// The advert controller. Minimal for now: the reward-dialogs feature fills it in later.
class AdsScript : public platform::Behaviour {
public:
    BAYSIDE_STATICS(AdsScript, ADSSCRIPT_STATICS)

    void Awake() override { RewardedVideo = this; }
    void OnDestroy() override {
        if (RewardedVideo == this) RewardedVideo = nullptr;
    }
};
