#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListenerParams.h"
#include "platform/audio/AudioSourceParams.h"

namespace platform {

// The sound device as the engine drives it. The engine keeps the play state and positions
// itself (AudioSource); a backend mirrors them on a device. One backend is installed per
// process (the app installs the device one at start-up, before any scene loads; tests keep the
// null one).
class AudioBackend {
public:
    using SourceId = uint32_t;  // 0 is none

    virtual ~AudioBackend() = default;

    virtual SourceId CreateSource() = 0;
    virtual void DestroySource(SourceId id) = 0;
    // Starts the main clip at params.time seconds (restarting it if it was playing).
    virtual void Play(SourceId id, const AudioClipPtr& clip, const AudioSourceParams& params) = 0;
    // Stops the main clip and every one-shot of the source.
    virtual void Stop(SourceId id) = 0;
    // An extra voice of `clip` at the source, scaled by volumeScale; runs to the end on its own.
    virtual void PlayOneShot(SourceId id, const AudioClipPtr& clip, float volumeScale, const AudioSourceParams& params) = 0;
    // Once per frame for every source with something playing, and at once after a pause or unpause.
    virtual void Update(SourceId id, const AudioSourceParams& params) = 0;
    virtual void SetListener(const AudioListenerParams& params) = 0;
    // After all updates of a frame.
    virtual void EndFrame() {}

    static AudioBackend& Current();
    // Null restores the null backend. Existing sources get new ids on the new backend.
    static void Install(std::unique_ptr<AudioBackend> backend);
    // Changes whenever a backend is installed, so sources know to re-create themselves.
    static uint64_t generation();
};

}  // namespace platform
