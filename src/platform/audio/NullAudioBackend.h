#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

// A backend without a device: it remembers what each source was told, so tests and headless
// runs can see what would sound.
class NullAudioBackend final : public AudioBackend {
public:
    struct OneShot {
        AudioClipPtr clip;
        float volumeScale;
    };
    struct Source {
        AudioClipPtr clip;       // main clip of the last Play
        bool playing = false;    // main clip running (paused or not)
        int playCount = 0;       // Play calls
        AudioSourceParams params;
        std::vector<OneShot> oneShots;  // every one-shot started, in order
    };

    SourceId CreateSource() override;
    void DestroySource(SourceId id) override;
    void Play(SourceId id, const AudioClipPtr& clip, const AudioSourceParams& params) override;
    void Stop(SourceId id) override;
    void PlayOneShot(SourceId id, const AudioClipPtr& clip, float volumeScale, const AudioSourceParams& params) override;
    void Update(SourceId id, const AudioSourceParams& params) override;
    void SetListener(const AudioListenerParams& params) override { listener_ = params; }
    void EndFrame() override { ++frames_; }

    // Null for unknown or destroyed sources.
    const Source* source(SourceId id) const;
    int sourceCount() const { return static_cast<int>(sources_.size()); }
    const AudioListenerParams& listener() const { return listener_; }
    int frames() const { return frames_; }
    // Main clip playing, not paused, and loud enough to hear at the listener.
    bool IsSounding(SourceId id) const;

private:
    std::unordered_map<SourceId, Source> sources_;
    AudioListenerParams listener_;
    SourceId next_ = 1;
    int frames_ = 0;
};

}  // namespace platform
