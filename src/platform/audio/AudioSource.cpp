/*
 * Keeps the play state of one sound emitter and mirrors it to the installed audio backend.
 * Positions are counted here from elapsed time and pitch rather than read back from the device. In
 * each audio frame Advance moves the main clip and the one-shots and drops those that have
 * finished, then Push works out the gain and sends an update. The device-side source is created on
 * the first sound and is tied to the backend generation it was created under.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

namespace platform {

AudioSource::~AudioSource() { ReleaseBackend(); }

// Setting the same clip again changes nothing and keeps the position.
void AudioSource::SetClip(AudioClipPtr c) {
    if (c == clip_) return;
    if (playing_) Stop();
    clip_ = std::move(c);
    time_ = 0.0f;
}

void AudioSource::SetVolume(float v) { volume_ = Mathf::Clamp01(v); }
void AudioSource::SetPitch(float p) { pitch_ = Mathf::Clamp(p, -3.0f, 3.0f); }
void AudioSource::SetSpatialBlend(float b) { spatialBlend_ = Mathf::Clamp01(b); }
void AudioSource::SetMinDistance(float d) { minDistance_ = std::max(0.0f, d); }
void AudioSource::SetMaxDistance(float d) { maxDistance_ = std::max(0.0f, d); }
void AudioSource::SetPriority(int p) { priority_ = Mathf::Clamp(p, 0, 256); }

// With distances 1 and 500, logarithmic rolloff gives 0.25 at 4 m and stays at 0.002 from 500 m
// on. With distances 1 and 11, linear rolloff gives 0.5 at 6 m. The mx > mn test avoids dividing
// by zero or a negative range; past minDistance such a range is silent.
float AudioSource::Attenuation(float d, float mn, float mx, AudioRolloffMode mode) {
    if (d <= mn) return 1.0f;
    if (mode == AudioRolloffMode::Linear) return mx > mn ? Mathf::Clamp01(1.0f - (d - mn) / (mx - mn)) : 0.0f;
    // Inverse distance, which stops falling at maxDistance.
    return mn / std::max(mn, std::min(d, mx));
}

bool AudioSource::isHeld() const { return paused_ || (AudioListener::pause && !ignoreListenerPause_); }

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

// The position is clamped to the clip, or to 0 without one. The backend's Play restarts at
// params.time, so it serves as the seek. Play() resets the position, so a time set before it is
// lost.
void AudioSource::SetTime(float seconds) {
    float len = clip_ ? clip_->length() : 0.0f;
    time_ = Mathf::Clamp(seconds, 0.0f, len);
    if (playing_ && backendId_) AudioBackend::Current().Play(backendId_, clip_, Params());
}

int AudioSource::timeSamples() const { return clip_ ? static_cast<int>(time_ * clip_->frequency()) : 0; }

AudioBackend::SourceId AudioSource::EnsureBackend() {
    // An id means something only to the backend that issued it, so a changed generation calls for
    // a new source.
    if (backendId_ == 0 || backendGen_ != AudioBackend::generation()) {
        backendId_ = AudioBackend::Current().CreateSource();
        backendGen_ = AudioBackend::generation();
    }
    return backendId_;
}

void AudioSource::ReleaseBackend() {
    // After a backend change the old id could match another source on the new one, so it is only
    // forgotten. Clearing it makes a second call harmless, as OnDestroy and the destructor both
    // come here.
    if (backendId_ && backendGen_ == AudioBackend::generation()) AudioBackend::Current().DestroySource(backendId_);
    backendId_ = 0;
}

AudioSourceParams AudioSource::Params() const {
    AudioSourceParams p;
    p.position = transform().position();
    p.volume = mute_ ? 0.0f : volume_;
    p.pitch = pitch_;
    p.loop = loop_;
    p.paused = isHeld();
    p.spatialBlend = spatialBlend_;
    p.minDistance = minDistance_;
    p.maxDistance = maxDistance_;
    p.rolloff = rolloff_;
    p.priority = priority_;
    p.time = time_;
    p.gain = gain_;
    return p;
}

void AudioSource::Play() {
    // Like the original engine, a disabled source or one without a clip cannot play.
    if (!isActiveAndEnabled() || !clip_) return;
    playing_ = true;
    paused_ = false;
    time_ = pitch_ < 0 ? clip_->length() : 0.0f;
    startFrame_ = Time::frameCount();
    AudioBackend::Current().Play(EnsureBackend(), clip_, Params());
}

void AudioSource::Stop() {
    // Read before the state is cleared below, so the backend is told to stop only if something was
    // playing.
    bool was = playing_ || !oneShots_.empty();
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    oneShots_.clear();
    if (was && backendId_) AudioBackend::Current().Stop(backendId_);
}

// Takes effect even with nothing playing: a one-shot started afterwards is held until UnPause,
// Play or Stop clears the flag.
void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    if (backendId_) AudioBackend::Current().Update(backendId_, Params());
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (backendId_) AudioBackend::Current().Update(backendId_, Params());
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!isActiveAndEnabled() || !clip) return;
    volumeScale = std::max(0.0f, volumeScale);
    // The voice keeps its own reference to the clip, so replacing the main clip does not affect
    // it. Here it only tracks time; the backend does the playing.
    oneShots_.push_back({clip, volumeScale, pitch_ < 0 ? clip->length() : 0.0f, Time::frameCount()});
    AudioBackend::Current().PlayOneShot(EnsureBackend(), clip, volumeScale, Params());
}

// The object's lifetime is given in scaled seconds to match the sound's real length: a 2 s clip at
// time scale 0.5 gets a delay of 1.
void AudioSource::PlayClipAtPoint(AudioClipPtr clip, const Vector3& position, float volume) {
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene || !clip) return;
    SceneObject& o = scene->CreateObject("One shot audio");
    o.transform().SetPosition(position);
    AudioSource* s = o.AddComponent<AudioSource>();
    s->SetSpatialBlend(1.0f);
    s->SetVolume(volume);
    s->SetClip(clip);
    s->Play();
    // Destroy counts scaled time; at time scale ~0 that would keep it alive forever.
    scene->Destroy(&o, clip->length() * std::max(Time::timeScale(), 0.01f));
}

void AudioSource::Advance(float dt, int64_t frame) {
    if (isHeld()) return;
    float step = dt * pitch_;
    if (playing_ && startFrame_ < frame) {
        float len = clip_ ? clip_->length() : 0.0f;
        time_ += step;
        if (len <= 0.0f) {
            Stop();
        } else if (loop_) {
            // fmod keeps the sign of its first argument, so backward play needs the extra length:
            // with a 2 s clip, 2.3 wraps to 0.3 and -0.5 to 1.5.
            time_ = std::fmod(time_, len);
            if (time_ < 0) time_ += len;
        } else if (time_ >= len || time_ < 0.0f) {
            // Ran off the end: stop the main clip only; one-shots run out on their own.
            playing_ = false;
            time_ = 0.0f;
            // The backend's Stop also cuts one-shots, so it is called only when none are left.
            if (oneShots_.empty() && backendId_) AudioBackend::Current().Stop(backendId_);
        }
    }
    for (auto& v : oneShots_)
        if (v.startFrame < frame) v.time += step;
    // Checks both ends, since a negative pitch runs voices down towards 0.
    std::erase_if(oneShots_, [](const Voice& v) { return v.time < 0.0f || v.time >= v.clip->length(); });
}

void AudioSource::Push(const AudioListenerParams& l) {
    if (!l.present) {
        gain_ = 0.0f;
    } else {
        float d = Vector3::Distance(transform().position(), l.position);
        float att = Attenuation(d, minDistance_, maxDistance_, rolloff_);
        // Blend 0 ignores distance and 1 applies it in full. Volume 0.8, master 0.5, attenuation
        // 0.25 and blend 0.5 give 0.8 * 0.5 * 0.625 = 0.25. This has to be set before Params()
        // copies it into the update.
        gain_ = (mute_ ? 0.0f : volume_) * Mathf::Clamp01(l.volume) * Mathf::Lerp(1.0f, att, spatialBlend_);
    }
    if (playing_ || !oneShots_.empty()) AudioBackend::Current().Update(EnsureBackend(), Params());
}

void AudioSource::OnEnable() {
    scene().System<AudioSystem>().Add(this);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    // Drops the one-shots too, so re-enabling the source does not resume them.
    Stop();
    if (auto* sys = scene().FindSystem<AudioSystem>()) sys->Remove(this);
}

void AudioSource::OnDestroy() { ReleaseBackend(); }

}  // namespace platform
