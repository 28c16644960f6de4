/*
 * Computes mono sample buffers in memory and wraps each result in a new AudioClip. Tone is a Sweep
 * whose two ends are equal, while Noise and Burst scale the peak-normalised buffer that
 * NoiseSamples returns. Envelope, Mix and Concat work on copies, so the clips passed in stay
 * unchanged. Mix and Concat keep the first clip's rate and bring the second to it. No state is
 * kept between calls; randomness comes from the seed argument alone.
 */
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace platform {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Rounds to the nearest sample, so 0.5 s at 44100 Hz gives 22050. A negative length becomes 0 and
// leads to an empty buffer instead of a huge size_t.
int SampleCount(float seconds, int rate) { return std::max(0, static_cast<int>(std::lround(seconds * rate))); }
float Clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }

std::vector<float> Resampled(const AudioClip& c, int rate) {
    if (c.frequency() == rate) return c.data();
    const auto& in = c.data();
    std::vector<float> out(static_cast<size_t>(SampleCount(c.length(), rate)));
    // Source samples per output sample. From 22050 to 44100 Hz the step is 0.5, so output 3 reads
    // position 1.5, halfway between in[1] and in[2].
    double step = static_cast<double>(c.frequency()) / rate;
    for (size_t i = 0; i < out.size(); ++i) {
        double src = i * step;
        size_t k = static_cast<size_t>(src);
        double f = src - k;
        // Rounding of the length can place reads at or past the end of the input: the last sample
        // is then held, and anything beyond it is silence.
        float a = k < in.size() ? in[k] : 0.0f;
        float b = k + 1 < in.size() ? in[k + 1] : a;
        out[i] = static_cast<float>(a + (b - a) * f);
    }
    return out;
}

std::vector<float> NoiseSamples(int n, AudioSynth::NoiseColour colour, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    std::vector<float> out(static_cast<size_t>(n));
    // Pink: Paul Kellet's economical filter; brown: leaky integration of white noise.
    float b0 = 0, b1 = 0, b2 = 0, brown = 0;
    for (auto& s : out) {
        float w = white(rng);
        switch (colour) {
            case AudioSynth::NoiseColour::White: s = w; break;
            case AudioSynth::NoiseColour::Pink:
                b0 = 0.99765f * b0 + w * 0.0990460f;
                b1 = 0.96300f * b1 + w * 0.2965164f;
                b2 = 0.57000f * b2 + w * 1.0526913f;
                s = b0 + b1 + b2 + w * 0.1848f;
                break;
            case AudioSynth::NoiseColour::Brown:
                // The factor 0.98 pulls the sum back towards zero, which keeps it within 0.1 /
                // 0.02 = 5 instead of drifting without bound.
                brown = 0.98f * brown + 0.1f * w;
                s = brown;
                break;
        }
    }
    // The pink and brown sums do not peak at 1 by themselves. Scaling by the largest magnitude
    // lets callers treat volume as the peak; an empty or all-zero buffer skips the division.
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    if (peak > 0)
        for (auto& s : out) s /= peak;
    return out;
}
}  // namespace

float AudioSynth::WaveAt(Wave wave, float phase) {
    // Keeps the fractional part, so phases outside one period are accepted too: 1.25 becomes 0.25
    // and -0.25 becomes 0.75.
    phase -= std::floor(phase);
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * phase));
        case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
        // Rising ramp that crosses zero at the period's start and middle, like the sine.
        case Wave::Saw: return phase < 0.5f ? 2.0f * phase : 2.0f * phase - 2.0f;
        // Starts at 0 like the sine, reaches 1 at phase 0.25 and -1 at 0.75. Phase 0.5 gives 2 - 4
        // * 0.5 = 0.
        case Wave::Triangle:
            if (phase < 0.25f) return 4.0f * phase;
            if (phase < 0.75f) return 2.0f - 4.0f * phase;
            return 4.0f * phase - 4.0f;
    }
    return 0.0f;
}

AudioClipPtr AudioSynth::Tone(float frequency, float seconds, Wave wave, float volume, int sampleRate) {
    return Sweep(frequency, frequency, seconds, wave, volume, sampleRate);
}

AudioClipPtr AudioSynth::Sweep(float f0, float f1, float seconds, Wave wave, float volume, int sampleRate) {
    int n = SampleCount(seconds, sampleRate);
    std::vector<float> out(static_cast<size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        // Runs from 0 at the first sample to 1 at the last. A one-sample clip uses 0, which avoids
        // dividing by zero.
        double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
        out[static_cast<size_t>(i)] = Clamp1(volume * WaveAt(wave, static_cast<float>(phase)));
        // Adds the cycles covered by one sample at the current frequency: 441 Hz at 44100 Hz adds
        // 0.01, a period of 100 samples. Accumulating keeps the wave continuous while the
        // frequency changes.
        phase += (f0 + (f1 - f0) * t) / sampleRate;
        // Wrapping keeps the value small, so the cast to float above loses no noticeable precision
        // in long clips.
        phase -= std::floor(phase);
    }
    std::string name = f0 == f1 ? "tone " + std::to_string(static_cast<int>(f0)) + " Hz"
                                : "sweep " + std::to_string(static_cast<int>(f0)) + "-" + std::to_string(static_cast<int>(f1)) + " Hz";
    return AudioClip::Create(std::move(name), std::move(out), sampleRate);
}

AudioClipPtr AudioSynth::Noise(float seconds, NoiseColour colour, float volume, uint32_t seed, int sampleRate) {
    auto s = NoiseSamples(SampleCount(seconds, sampleRate), colour, seed);
    for (auto& v : s) v = Clamp1(v * volume);
    return AudioClip::Create("noise", std::move(s), sampleRate);
}

AudioClipPtr AudioSynth::Burst(float seconds, float attack, float decay, NoiseColour colour, float volume,
                               uint32_t seed, int sampleRate) {
    auto s = NoiseSamples(SampleCount(seconds, sampleRate), colour, seed);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / sampleRate;
        float rise = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
        // The decay starts once the attack is over. With attack 0.01 and decay 0.1, the factor at
        // t = 0.11 is exp(-1), about 0.37. A decay of zero or less means no fade, just as such an
        // attack means full level from the first sample.
        float fall = decay > 0 ? std::exp(-std::max(0.0f, t - attack) / decay) : 1.0f;
        s[i] = Clamp1(s[i] * volume * rise * fall);
    }
    return AudioClip::Create("burst", std::move(s), sampleRate);
}

AudioClipPtr AudioSynth::Envelope(const AudioClip& clip, float attack, float release) {
    std::vector<float> s = clip.data();
    const float rate = static_cast<float>(clip.frequency());
    const float len = clip.length();
    // Overlapping ramps share the clip so that neither is cut short unevenly.
    if (attack + release > len && attack + release > 0) {
        // Shrinks both ramps by the same factor until they just fill the clip: attack 1.5 and
        // release 0.5 on a 1 s clip give k = 0.5, hence 0.75 and 0.25.
        float k = len / (attack + release);
        attack *= k;
        release *= k;
    }
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / rate;
        float g = 1.0f;
        if (attack > 0 && t < attack) g = std::min(g, t / attack);
        // Time remaining after this sample, hence i + 1: the last sample fades to about zero.
        // Rounding can make it slightly negative, which the max below absorbs.
        float left = len - (i + 1) / rate;
        if (release > 0 && left < release) g = std::min(g, std::max(0.0f, left / release));
        s[i] *= g;
    }
    return AudioClip::Create(clip.name(), std::move(s), clip.frequency());
}

AudioClipPtr AudioSynth::Mix(const AudioClip& a, const AudioClip& b, float gainA, float gainB) {
    std::vector<float> sb = Resampled(b, a.frequency());
    std::vector<float> out(std::max(a.data().size(), sb.size()), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        float va = i < a.data().size() ? a.data()[i] : 0.0f;
        float vb = i < sb.size() ? sb[i] : 0.0f;
        // Past the end of the shorter clip its share is zero. The clamp applies to the sum, so 0.8
        // + 0.7 is cut to 1.
        out[i] = Clamp1(va * gainA + vb * gainB);
    }
    return AudioClip::Create(a.name() + "+" + b.name(), std::move(out), a.frequency());
}

AudioClipPtr AudioSynth::Concat(const AudioClip& a, const AudioClip& b) {
    std::vector<float> out = a.data();
    // A clip has a single rate, so b must be converted before joining or it would play at the
    // wrong speed and pitch.
    std::vector<float> sb = Resampled(b, a.frequency());
    out.insert(out.end(), sb.begin(), sb.end());
    return AudioClip::Create(a.name() + "," + b.name(), std::move(out), a.frequency());
}

AudioClipPtr AudioSynth::Silence(float seconds, int sampleRate) {
    return AudioClip::Create("silence", std::vector<float>(static_cast<size_t>(SampleCount(seconds, sampleRate)), 0.0f),
                             sampleRate);
}

}  // namespace platform
