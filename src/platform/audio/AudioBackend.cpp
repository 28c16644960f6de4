#include "platform/audio/AudioBackend.h"

#include "platform/audio/NullAudioBackend.h"

namespace platform {

namespace {
// Never destroyed: scenes still loaded at exit release their sources after other statics go.
std::unique_ptr<AudioBackend>& Slot() {
    static auto* backend = new std::unique_ptr<AudioBackend>(std::make_unique<NullAudioBackend>());
    return *backend;
}
uint64_t gen = 1;
}  // namespace

AudioBackend& AudioBackend::Current() { return *Slot(); }

void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    Slot() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    ++gen;
}

uint64_t AudioBackend::generation() { return gen; }

}  // namespace platform
