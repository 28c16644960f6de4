#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"

namespace platform {

// Sounds made in code, so the game ships no sound files. Every function returns a new clip
// (mono, samples clamped to [-1, 1]); `volume` is the peak amplitude, 0..1.
class AudioSynth {
public:
    enum class Wave { Sine, Square, Saw, Triangle };
    enum class NoiseColour { White, Pink, Brown };
    static constexpr int kDefaultRate = 44100;  // Hz

    // A steady tone of `frequency` Hz.
    static AudioClipPtr Tone(float frequency, float seconds, Wave wave = Wave::Sine, float volume = 1.0f,
                             int sampleRate = kDefaultRate);
    // Noise; the seed makes it repeatable. Pink and brown are normalised to the same peak.
    static AudioClipPtr Noise(float seconds, NoiseColour colour = NoiseColour::White, float volume = 1.0f,
                              uint32_t seed = 1, int sampleRate = kDefaultRate);
    // A tone gliding linearly from f0 to f1 Hz, phase-continuous (no clicks).
    static AudioClipPtr Sweep(float f0, float f1, float seconds, Wave wave = Wave::Sine, float volume = 1.0f,
                              int sampleRate = kDefaultRate);
    // Noise that starts within `attack` seconds and dies away exponentially, falling to 1/e
    // every `decay` seconds: shots, knocks, bangs.
    static AudioClipPtr Burst(float seconds, float attack, float decay, NoiseColour colour = NoiseColour::White,
                              float volume = 1.0f, uint32_t seed = 1, int sampleRate = kDefaultRate);
    // The clip faded in over `attack` seconds and out over the last `release` seconds (linear).
    static AudioClipPtr Envelope(const AudioClip& clip, float attack, float release);
    // The two summed with gains (b resampled to a's rate); as long as the longer one.
    static AudioClipPtr Mix(const AudioClip& a, const AudioClip& b, float gainA = 1.0f, float gainB = 1.0f);
    // b after a (b resampled to a's rate).
    static AudioClipPtr Concat(const AudioClip& a, const AudioClip& b);
    static AudioClipPtr Silence(float seconds, int sampleRate = kDefaultRate);

    // One period of a wave at phase 0..1, amplitude 1.
    static float WaveAt(Wave wave, float phase);
};

}  // namespace platform
