#pragma once

#include "platform/scene/Behaviour.h"

// The advert controller. Minimal for now: the reward-dialogs feature fills it in later.
class AdsScript : public platform::Behaviour {
public:
    static inline AdsScript* RewardedVideo = nullptr;
    static inline bool ShowRewardedVideo = false;
    static inline bool ShowRaceVideo = false, ShowMissionVideo = false, ShowLevelUpVideo = false,
                       ShowGameOverVideo = false;

    void Awake() override { RewardedVideo = this; }
    void OnDestroy() override {
        if (RewardedVideo == this) RewardedVideo = nullptr;
    }
};
