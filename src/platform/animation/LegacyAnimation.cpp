/*
 * Plays named clips by moving a time value along each clip's length; no pose is computed here.
 * AddClip fills the list of states, Play enables one and rewinds the others, and Step moves
 * whatever is enabled and ends or wraps it. The enabled flag of a state is what counts as playing
 * throughout. Enabling the component registers it with the scene's AnimationSystem and only marks
 * the automatic start as pending; the next Step carries it out.
 */
#include "platform/animation/LegacyAnimation.h"

#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimationWarning.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {
uint64_t nextSerial = 1;
}  // namespace

LegacyAnimation::LegacyAnimation() : serial_(nextSerial++) {}

// Adding a name that already exists updates its length and mode in place and leaves its time,
// speed and enabled flag alone, so a playing clip is not interrupted.
AnimationState& LegacyAnimation::AddClip(std::string name, float lengthSeconds, WrapMode mode) {
    // Has to come before the name is moved into the new state below.
    if (clip.empty()) clip = name;
    if (AnimationState* existing = GetState(name)) {
        existing->length = lengthSeconds;
        existing->wrapMode = mode;
        return *existing;
    }
    AnimationState s;
    s.name = std::move(name);
    s.length = lengthSeconds;
    s.wrapMode = mode;
    // states_ is a deque because push_back on it leaves references to existing elements valid,
    // which a vector would not.
    states_.push_back(std::move(s));
    return states_.back();
}

AnimationState* LegacyAnimation::GetState(std::string_view name) {
    for (AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationState* LegacyAnimation::GetState(std::string_view name) const {
    for (const AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

// The clip's own mode wins, then the component's, then Once, so the result is never Default.
WrapMode LegacyAnimation::ModeOf(const AnimationState& s) const {
    WrapMode m = s.wrapMode == WrapMode::Default ? wrapMode : s.wrapMode;
    return m == WrapMode::Default ? WrapMode::Once : m;
}

bool LegacyAnimation::Play() {
    if (clip.empty()) {
        AnimationWarningOnce("LegacyAnimation on '" + name() + "': no default clip to play");
        return false;
    }
    return Play(clip);
}

bool LegacyAnimation::Play(std::string_view clipName) {
    AnimationState* target = GetState(clipName);
    if (!target) {
        AnimationWarningOnce("LegacyAnimation on '" + name() + "': clip '" + std::string(clipName) +
                             "' does not exist");
        return false;
    }
    // Other clips are rewound as well as disabled, so each starts afresh when it is next played.
    for (AnimationState& s : states_)
        if (&s != target && s.enabled) {
            s.enabled = false;
            s.weight = 0.0f;
            s.time = 0.0f;
        }
    // A clip played backwards from 0 would drop below 0 on its first step and end at once unless
    // it loops. With length 2 and speed -1 it starts at 2 instead. A time above 0 set beforehand
    // is kept.
    if (!target->enabled && target->speed < 0.0f && target->time <= 0.0f) target->time = target->length;
    target->enabled = true;
    target->weight = 1.0f;
    // An explicit Play replaces the automatic one. A call with an unknown name returns earlier and
    // leaves the automatic start pending.
    autoPlayPending_ = false;
    return true;
}

void LegacyAnimation::Stop() {
    for (AnimationState& s : states_) {
        s.enabled = false;
        s.weight = 0.0f;
        s.time = 0.0f;
    }
    // Also cancels an automatic start that has not happened yet; stopping a single clip by name
    // does not.
    autoPlayPending_ = false;
}

void LegacyAnimation::Stop(std::string_view clipName) {
    if (AnimationState* s = GetState(clipName)) {
        s->enabled = false;
        s->weight = 0.0f;
        s->time = 0.0f;
    }
}

bool LegacyAnimation::IsPlaying(std::string_view clipName) const {
    const AnimationState* s = GetState(clipName);
    return s && s->enabled;
}

bool LegacyAnimation::isPlaying() const {
    for (const AnimationState& s : states_)
        if (s.enabled) return true;
    return false;
}

void LegacyAnimation::Step(float dt) {
    // Waiting until this pass lets clips added after OnEnable still supply the default clip. A
    // clip that is already enabled is not replaced.
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playAutomatically && !clip.empty() && !isPlaying()) Play(clip);
    }
    for (AnimationState& s : states_) {
        if (!s.enabled) continue;
        s.time += dt * s.speed;
        // Without a positive length the wrap below would divide by zero, so the time is pinned at
        // 0. A Once clip ends in this step, while the other modes stay enabled until stopped.
        if (s.length <= 0.0f) {
            s.time = 0.0f;
            if (ModeOf(s) == WrapMode::Once) s.enabled = false;
            continue;
        }
        if (ModeOf(s) == WrapMode::Loop) {
            // floor handles both directions: with length 2, a time of 5 becomes 1 and a time of
            // -0.5 becomes 1.5.
            s.time -= std::floor(s.time / s.length) * s.length;
        } else if (s.time >= s.length || s.time < 0.0f) {
            s.enabled = false;
            s.weight = 0.0f;
            s.time = 0.0f;
        }
    }
}

void LegacyAnimation::OnEnable() {
    scene().System<AnimationSystem>().Add(this);
    // Set on every enable. OnDisable leaves the states as they are, so a clip that was playing
    // carries on after re-enabling and the pending start then does nothing.
    autoPlayPending_ = playAutomatically;
}

void LegacyAnimation::OnDisable() {
    if (auto* sys = scene().FindSystem<AnimationSystem>()) sys->Remove(this);
}

}  // namespace platform
