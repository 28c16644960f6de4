#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace app {

// The audio model played through OpenAL Soft. Every engine source gets one OpenAL source for
// its main clip plus short-lived voices for its one-shots; clips become mono 16-bit buffers
// (mono, so that they can be placed in 3D). Loudness comes from the model (params.gain already
// holds volume, listener volume and roll-off blended by spatial blend), so OpenAL's own
// distance model is off and positions only pan. Sources with a spatial blend below 0.5 play
// centred on the listener. The world is left-handed; OpenAL's is right-handed, so z flips.
class OpenALBackend final : public platform::AudioBackend {
public:
    ~OpenALBackend() override;

    // The default output device; null with `error` when there is no sound card.
    static std::unique_ptr<OpenALBackend> OpenDevice(std::string* error);
    // A loopback device rendering stereo float samples on request (tests, capture); null with
    // `error` when the extension is missing.
    static std::unique_ptr<OpenALBackend> OpenLoopback(int sampleRate, std::string* error);
    // Installs the device backend, or keeps the null one with a single notice on stderr when
    // there is no device. Never fails.
    static void InstallDeviceOrNull();

    // Loopback only: mixes `frames` stereo frames (interleaved left, right) of what is playing.
    void RenderSamples(std::vector<float>& out, int frames);
    int sampleRate() const { return sampleRate_; }
    std::string deviceName() const;

    SourceId CreateSource() override;
    void DestroySource(SourceId id) override;
    void Play(SourceId id, const platform::AudioClipPtr& clip, const platform::AudioSourceParams& params) override;
    void Stop(SourceId id) override;
    void PlayOneShot(SourceId id, const platform::AudioClipPtr& clip, float volumeScale,
                     const platform::AudioSourceParams& params) override;
    void Update(SourceId id, const platform::AudioSourceParams& params) override;
    void SetListener(const platform::AudioListenerParams& params) override;
    void EndFrame() override;

    // Voices currently allocated (main sources and one-shots), for tests.
    int voiceCount() const;

private:
    struct Impl;
    explicit OpenALBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    int sampleRate_ = 0;
};

}  // namespace app
