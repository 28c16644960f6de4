#include <cmath>

#include <gtest/gtest.h>

#include "platform/audio/AudioSynth.h"

using namespace platform;

namespace {

// Sign changes over a stretch of samples; a periodic wave crosses zero twice per period.
int ZeroCrossings(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

float Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
    return static_cast<float>(std::sqrt(sum / (to - from)));
}

TEST(AudioSynth, ToneHasItsFrequencyForEveryWave) {
    for (auto wave : {AudioSynth::Wave::Sine, AudioSynth::Wave::Square, AudioSynth::Wave::Saw, AudioSynth::Wave::Triangle})
        for (float f : {110.0f, 440.0f, 1000.0f}) {
            auto clip = AudioSynth::Tone(f, 1.0f, wave, 0.5f, 22050);
            EXPECT_EQ(clip->samples(), 22050);
            EXPECT_FLOAT_EQ(clip->length(), 1.0f);
            EXPECT_NEAR(ZeroCrossings(clip->data()), 2 * f, 2) << static_cast<int>(wave) << " " << f;
            EXPECT_NEAR(Peak(clip->data()), 0.5f, 0.01f);
        }
}

TEST(AudioSynth, SweepGlidesBetweenItsFrequencies) {
    auto clip = AudioSynth::Sweep(200, 1000, 2.0f);
    const auto& s = clip->data();
    size_t tenth = s.size() / 20;  // 0.1 s
    // Near the start about 200 Hz, near the end about 1000 Hz (counted over 0.1 s).
    EXPECT_NEAR(ZeroCrossings(s, 0, tenth), 2 * 0.1 * 208, 6);
    EXPECT_NEAR(ZeroCrossings(s, s.size() - tenth, s.size()), 2 * 0.1 * 992, 6);
    // Over the whole sweep: the mean frequency times the length.
    EXPECT_NEAR(ZeroCrossings(s), 2 * 600 * 2, 4);
}

TEST(AudioSynth, NoiseIsRepeatableAndBounded) {
    for (auto colour : {AudioSynth::NoiseColour::White, AudioSynth::NoiseColour::Pink, AudioSynth::NoiseColour::Brown}) {
        auto a = AudioSynth::Noise(0.5f, colour, 0.8f, 7);
        auto b = AudioSynth::Noise(0.5f, colour, 0.8f, 7);
        auto c = AudioSynth::Noise(0.5f, colour, 0.8f, 8);
        EXPECT_EQ(a->data(), b->data());
        EXPECT_NE(a->data(), c->data());
        EXPECT_NEAR(Peak(a->data()), 0.8f, 1e-5f);
    }
    // Redder noise crosses zero less often: its energy sits lower.
    int white = ZeroCrossings(AudioSynth::Noise(1, AudioSynth::NoiseColour::White)->data());
    int pink = ZeroCrossings(AudioSynth::Noise(1, AudioSynth::NoiseColour::Pink)->data());
    int brown = ZeroCrossings(AudioSynth::Noise(1, AudioSynth::NoiseColour::Brown)->data());
    EXPECT_GT(white, pink);
    EXPECT_GT(pink, brown);
}

TEST(AudioSynth, EnvelopesShapeLoudness) {
    auto burst = AudioSynth::Burst(0.5f, 0.01f, 0.05f);
    const auto& b = burst->data();
    size_t n = b.size();
    EXPECT_FLOAT_EQ(b[0], 0.0f);
    EXPECT_GT(Rms(b, n / 50, n / 10), 20 * Rms(b, n * 9 / 10, n));

    auto tone = AudioSynth::Tone(50, 1.0f, AudioSynth::Wave::Square);
    auto shaped = AudioSynth::Envelope(*tone, 0.1f, 0.2f);
    const auto& s = shaped->data();
    EXPECT_FLOAT_EQ(s.front(), 0.0f);
    EXPECT_NEAR(s.back(), 0.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(s[s.size() / 20]), 0.5f, 0.01f);   // halfway up the 0.1 s attack
    EXPECT_FLOAT_EQ(std::fabs(s[s.size() / 2]), 1.0f);       // untouched in the middle
    EXPECT_NEAR(std::fabs(s[s.size() * 9 / 10]), 0.5f, 0.01f);  // halfway down the release
}

TEST(AudioSynth, MixSumsAndClamps) {
    auto a = AudioSynth::Tone(100, 1.0f, AudioSynth::Wave::Square, 0.6f, 22050);
    auto b = AudioSynth::Tone(100, 0.5f, AudioSynth::Wave::Square, 0.6f, 44100);
    auto m = AudioSynth::Mix(*a, *b);
    EXPECT_EQ(m->frequency(), 22050);
    EXPECT_EQ(m->samples(), a->samples());
    // In phase where both sound, clamped to full scale; only a afterwards.
    EXPECT_FLOAT_EQ(m->data()[10], 1.0f);
    EXPECT_FLOAT_EQ(m->data()[22050 * 3 / 4 + 10], 0.6f);
    auto half = AudioSynth::Mix(*a, *b, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(half->data()[10], 0.6f);
    auto both = AudioSynth::Concat(*b, *a);
    EXPECT_NEAR(both->length(), 1.5f, 1e-3f);
}

}  // namespace
