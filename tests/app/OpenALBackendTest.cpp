#include <cmath>
#include <memory>
#include <vector>

#include "app/OpenALBackend.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Scene.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

constexpr int kRate = 44100;

// A whole number of 440 Hz cycles, so that the loop joins without a click.
AudioClipPtr Tone440() {
    std::vector<float> s(44100);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(2 * Mathf::PI * 440.0f * static_cast<float>(i) / kRate);
    return AudioClip::Create("Tone440", std::move(s), kRate);
}

// The audio model driving OpenAL's loopback device: what the game's sources play is mixed
// into samples the test can measure.
class OpenALBackendTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        AudioListener::pause = false;
        AudioListener::volume = 1;
        std::string error;
        auto b = app::OpenALBackend::OpenLoopback(kRate, &error);
        ASSERT_NE(b, nullptr) << error;
        backend = b.get();
        AudioBackend::Install(std::move(b));
        Load([this](Scene& s) {
            SceneObject& ears = s.CreateObject("Ears");
            ears.AddComponent<AudioListener>();
            SceneObject& o = s.CreateObject("Speaker");
            source = o.AddComponent<AudioSource>();
            source->SetClip(Tone440());
            source->SetPlayOnAwake(false);
            source->SetLoop(true);
        });
    }
    void TearDown() override {
        SceneFixture::TearDown();
        AudioBackend::Install(nullptr);
        AudioListener::pause = false;
    }
    // Runs a frame (the model reports to the backend), then mixes `seconds` of sound.
    void Listen(float seconds) {
        Frames(1);
        backend->RenderSamples(samples, static_cast<int>(seconds * kRate));
    }
    // Level of the second half: OpenAL eases gain changes in over the first few milliseconds.
    float Rms(int channel) const {
        double sum = 0;
        size_t n = samples.size() / 2, from = n / 2;
        for (size_t i = from; i < n; ++i) {
            float v = samples[i * 2 + static_cast<size_t>(channel)];
            sum += v * v;
        }
        return n > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(n - from))) : 0.0f;
    }
    // Rising zero crossings per second of the left channel.
    float Frequency() const {
        int crossings = 0;
        size_t n = samples.size() / 2;
        for (size_t i = 1; i < n; ++i)
            if (samples[(i - 1) * 2] <= 0 && samples[i * 2] > 0) ++crossings;
        return static_cast<float>(crossings) * kRate / static_cast<float>(n);
    }

    app::OpenALBackend* backend = nullptr;
    AudioSource* source = nullptr;
    std::vector<float> samples;
};

TEST_F(OpenALBackendTest, PitchScalesTheHeardFrequency) {
    source->SetPitch(1.5f);
    source->Play();
    Listen(0.5f);
    EXPECT_GT(Rms(0), 0.1f);
    EXPECT_NEAR(Frequency(), 660.0f, 8.0f);
    source->SetPitch(1.0f);
    Listen(0.5f);
    EXPECT_NEAR(Frequency(), 440.0f, 8.0f);
}

TEST_F(OpenALBackendTest, ThreeDSourcesPanAndFadeWithDistance) {
    source->SetSpatialBlend(1);
    source->SetRolloffMode(AudioRolloffMode::Linear);
    source->SetMinDistance(1);
    source->SetMaxDistance(20);
    source->transform().SetPosition({3, 0, 0});  // to the listener's right (it faces +z)
    source->Play();
    Listen(0.25f);
    const float right = Rms(1), left = Rms(0);
    EXPECT_GT(right, left * 1.5f) << "left " << left << " right " << right;
    source->transform().SetPosition({-3, 0, 0});
    Listen(0.25f);
    EXPECT_GT(Rms(0), Rms(1) * 1.5f);
    const float near = Rms(0);
    // Turned to face +x, the listener has -z on its right.
    scene().Find("Ears")->transform().SetEulerAngles({0, 90, 0});
    source->transform().SetPosition({0, 0, -3});
    Listen(0.25f);
    EXPECT_GT(Rms(1), Rms(0) * 1.5f);
    scene().Find("Ears")->transform().SetEulerAngles({0, 0, 0});
    source->transform().SetPosition({-3, 0, 0});
    Listen(0.25f);
    source->transform().SetPosition({-15, 0, 0});
    Listen(0.25f);
    EXPECT_LT(Rms(0), near * 0.5f) << "farther is quieter";
    source->transform().SetPosition({-25, 0, 0});
    Listen(0.25f);
    EXPECT_LT(Rms(0), 1e-3f) << "silent past the max distance";
}

TEST_F(OpenALBackendTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
    source->Play();
    Listen(0.1f);
    ASSERT_GT(Rms(0), 0.1f);
    AudioListener::pause = true;
    Listen(0.1f);
    EXPECT_LT(Rms(0), 1e-3f);
    source->SetIgnoreListenerPause(true);
    Listen(0.1f);
    EXPECT_GT(Rms(0), 0.1f);
    AudioListener::pause = false;
    source->SetIgnoreListenerPause(false);
    source->Stop();
    Listen(0.1f);
    EXPECT_LT(Rms(0), 1e-3f);
}

TEST_F(OpenALBackendTest, ClipsWithoutLoopEndAndOneShotsMixIn) {
    source->SetLoop(false);
    std::vector<float> blip(kRate / 10, 0.5f);  // 0.1 s of a constant level
    source->SetClip(AudioClip::Create("Blip", blip, kRate));
    source->Play();
    Listen(0.3f);
    const size_t n = samples.size() / 2;
    float early = std::fabs(samples[(n / 6) * 2]), late = std::fabs(samples[(n - 10) * 2]);
    EXPECT_GT(early, 0.1f);
    EXPECT_LT(late, 1e-3f) << "stopped at its end";

    source->PlayOneShot(Tone440(), 0.5f);
    Listen(0.2f);
    EXPECT_GT(Rms(0), 0.05f);
    EXPECT_EQ(backend->voiceCount(), 2);  // the main source and the one-shot's voice
}

}  // namespace
