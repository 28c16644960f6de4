#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip;
// Clips are shared: sources, one-shots in flight and the backend's buffers all hold them.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A sound: mono float PCM in [-1, 1] at a sample rate.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int frequency = 44100);

    static AudioClipPtr Create(std::string name, std::vector<float> samples, int frequency = 44100);
    // The same sound under another name (content names the synthesised clips).
    AudioClipPtr Renamed(std::string name) const;

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }  // samples per second
    int channels() const { return 1; }
    int samples() const { return static_cast<int>(data_.size()); }
    float length() const { return static_cast<float>(data_.size()) / static_cast<float>(frequency_); }  // seconds
    const std::vector<float>& data() const { return data_; }
    // Unique for the run, so a backend can key its buffers.
    uint64_t id() const { return id_; }

private:
    std::string name_;
    std::vector<float> data_;
    int frequency_;
    uint64_t id_;
};

}  // namespace platform
