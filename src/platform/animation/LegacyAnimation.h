#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/animation/AnimationState.h"
#include "platform/scene/Component.h"

namespace platform {

// Simple clip player for props and crowds: named clips with a length, one plays at a time.
// Advanced by the AnimationSystem after the animators. Unknown clip names do nothing and log a
// warning once.
class LegacyAnimation : public Component {
  public:
    LegacyAnimation();

    // Default clip for Play() and for playing automatically; the first clip added when empty.
    std::string clip;
    // Plays the default clip in the first pass after the component becomes live.
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Once;  // for clips left at WrapMode::Default

    // The returned state stays valid as more clips are added.
    AnimationState& AddClip(std::string name, float lengthSeconds, WrapMode mode = WrapMode::Default);
    AnimationState* GetState(std::string_view name);
    const AnimationState* GetState(std::string_view name) const;
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    // Clip i in the order added, or null.
    const AnimationState* StateAt(int i) const {
        return i >= 0 && i < GetClipCount() ? &states_[static_cast<size_t>(i)] : nullptr;
    }

    // Stops the other clips. A clip already playing carries on from where it is.
    bool Play();
    bool Play(std::string_view name);
    // Stops and rewinds.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AnimationSystem;
    void Step(float dt);
    WrapMode ModeOf(const AnimationState& s) const;

    std::deque<AnimationState> states_;
    uint64_t serial_;
    bool autoPlayPending_ = false;
};

}  // namespace platform
