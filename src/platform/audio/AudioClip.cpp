/*
 * Builds clips and hands them out as shared pointers, stamping each with an id from a process-wide
 * counter.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<uint64_t> nextClipId{1};
}

// A frequency of 0 or less becomes 44100, because length() divides by it.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), data_(std::move(samples)), frequency_(frequency > 0 ? frequency : 44100), id_(nextClipId++) {}

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), frequency);
}

// Copies the samples and takes a new id, so a backend keyed by id sees a separate sound.
AudioClipPtr AudioClip::Renamed(std::string name) const { return Create(std::move(name), data_, frequency_); }

}  // namespace platform
