#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListenerParams.h"
#include "platform/audio/AudioRolloffMode.h"
#include "platform/audio/AudioSourceParams.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

// A sound emitter at its object's position. The play position advances in real (unscaled)
// time times pitch, in the AudioSystem after LateUpdate, so sounds go on at time scale 0. A
// sound started during a frame starts advancing the next frame. A non-looping clip stops at
// its end (isPlaying false, time back to 0); a looping one wraps. While AudioListener::pause
// is set, sources hold their position unless ignoreListenerPause; they still report isPlaying.
// Disabling the source stops it; enabling it plays the clip again when playOnAwake.
class AudioSource final : public Component {
public:
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // A new clip stops the current one.
    void SetClip(AudioClipPtr c);
    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p);  // clamped -3..3; negative plays backwards
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float b);  // clamped 0..1
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float d);  // metres, >= 0
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d);  // metres, >= 0
    AudioRolloffMode rolloffMode() const { return rolloff_; }
    void SetRolloffMode(AudioRolloffMode m) { rolloff_ = m; }
    int priority() const { return priority_; }
    void SetPriority(int p);  // clamped 0..256
    bool mute() const { return mute_; }
    void SetMute(bool on) { mute_ = on; }
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool on) { ignoreListenerPause_ = on; }

    // From the start (from the end for negative pitch). Needs a clip and a live source.
    void Play();
    // Stops the clip and all one-shots; time goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    // An extra play of `clip` scaled by volumeScale, over whatever is playing; the main clip
    // and its position are untouched. Stop() cuts it.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    // A throw-away 3D source at `position` in the active scene, destroyed when the clip ends.
    static void PlayClipAtPoint(AudioClipPtr clip, const Vector3& position, float volume = 1.0f);

    // Main clip or a one-shot playing and not paused by Pause().
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Held still right now, by Pause() or the listener pause.
    bool isHeld() const;
    // Main clip play position, seconds.
    float time() const { return time_; }
    void SetTime(float seconds);
    int timeSamples() const;
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // Loudness at the listener as of the last audio update, 0..1.
    float gain() const { return gain_; }
    // The source's id on the current backend (0 before its first sound).
    AudioBackend::SourceId backendId() const { return backendId_; }

    // Distance attenuation, 0..1 (before spatialBlend).
    static float Attenuation(float distance, float minDistance, float maxDistance, AudioRolloffMode mode);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct Voice {
        AudioClipPtr clip;
        float volumeScale;
        float time;
        int64_t startFrame;
    };
    // One audio frame: advance by `dt` real seconds, then report to the backend.
    void Advance(float dt, int64_t frame);
    void Push(const AudioListenerParams& listener);
    AudioSourceParams Params() const;
    AudioBackend::SourceId EnsureBackend();
    void ReleaseBackend();

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    AudioRolloffMode rolloff_ = AudioRolloffMode::Logarithmic;
    int priority_ = 128;
    bool mute_ = false;
    bool ignoreListenerPause_ = false;

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    int64_t startFrame_ = -1;  // frame of the last Play: it does not advance in that frame
    std::vector<Voice> oneShots_;
    float gain_ = 0.0f;
    AudioBackend::SourceId backendId_ = 0;
    uint64_t backendGen_ = 0;
};

}  // namespace platform
