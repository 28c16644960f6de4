/*
 * Steps audio sources frame by frame and compares two views of one sound: what the AudioSource
 * reports and what the null backend holds under that source's backend id. Tests that need a scene
 * build it through LoadWithListener, keep the pointers AddSource returns, then advance with Frames
 * and read time, gain or playing state. The listener's pause and volume, the installed backend and
 * the time scale are shared static state, so they are reset around tests or cases. Expected
 * positions are frame counts divided by 60, times the pitch.
 */
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

// Must match the step Frames takes: 30 frames are expected to move a source by 30 / 60 = 0.5 s.
constexpr float kDt = 1.0f / 60.0f;

class AudioTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Done before a test loads its scene, so the sources it creates belong to the backend the
        // test later inspects.
        AudioBackend::Install(nullptr);
        AudioListener::pause = false;
        AudioListener::volume = 1.0f;
    }
    void TearDown() override {
        SceneFixture::TearDown();
        // These are static and outlive the fixture; a test that ends with volume 0.5 would
        // otherwise halve the gains in whatever runs next.
        AudioListener::pause = false;
        AudioListener::volume = 1.0f;
    }
    // The cast is to a reference, so a current backend of another type throws std::bad_cast
    // instead of yielding null.
    NullAudioBackend& backend() { return dynamic_cast<NullAudioBackend&>(AudioBackend::Current()); }
    // An unknown id fails the expectation but still returns an empty record, so the caller can
    // read fields without dereferencing null. ASSERT_NE is not possible here because it needs a
    // function returning void.
    const NullAudioBackend::Source& seen(const AudioSource* s) {
        const NullAudioBackend::Source* b = backend().source(s->backendId());
        EXPECT_NE(b, nullptr);
        static NullAudioBackend::Source none;
        return b ? *b : none;
    }
    // A listener at the origin and one source per call, built before Awake.
    AudioSource* AddSource(Scene& s, const std::string& name, AudioClipPtr clip, bool loop, bool playOnAwake = false) {
        SceneObject& o = s.CreateObject(name);
        AudioSource* src = o.AddComponent<AudioSource>();
        src->SetPlayOnAwake(playOnAwake);
        src->SetClip(std::move(clip));
        src->SetLoop(loop);
        return src;
    }
    // The build scope stays open while more runs, so flags set there, such as playOnAwake or
    // ignoreListenerPause, are in place before Awake reads them. The loader captures more by value
    // and so does not depend on this parameter's lifetime.
    void LoadWithListener(std::function<void(Scene&)> more) {
        Load([more](Scene& s) {
            Scene::BuildScope build(s);
            s.CreateObject("Camera").AddComponent<AudioListener>();
            more(s);
        });
    }
};

// Dialogs pause the listener; the click source ignores that and keeps sounding.
TEST_F(AudioTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
    AudioSource *music = nullptr, *click = nullptr;
    // At 10 s the clip outlasts the 90 frames (1.5 s) of this test, so looping never wraps the
    // measured positions.
    auto clip = AudioSynth::Tone(220, 10.0f);
    LoadWithListener([&](Scene& s) {
        music = AddSource(s, "Music", clip, true, true);
        click = AddSource(s, "Click", clip, true, true);
        click->SetIgnoreListenerPause(true);
    });
    // Started at load, before the first frame: every frame counts.
    Frames(30);
    EXPECT_NEAR(music->time(), 30 * kDt, 1e-4f);

    AudioListener::pause = true;
    Frames(30);
    EXPECT_NEAR(music->time(), 30 * kDt, 1e-4f);
    // The click ran through both stretches, 60 / 60 = 1 s, while the music stayed at 0.5 s.
    EXPECT_NEAR(click->time(), 60 * kDt, 1e-4f);
    // Held, not stopped: it still counts as playing and resumes where it was.
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->isHeld());
    EXPECT_TRUE(seen(music).params.paused);
    EXPECT_FALSE(seen(click).params.paused);
    // The two sides differ on purpose: the source still reports playing, but the backend must not
    // be sounding it.
    EXPECT_FALSE(backend().IsSounding(music->backendId()));
    EXPECT_TRUE(backend().IsSounding(click->backendId()));
    EXPECT_TRUE(backend().listener().paused);

    AudioListener::pause = false;
    Frames(30);
    // 30 frames before the pause plus 30 after it; the 30 held frames are not caught up.
    EXPECT_NEAR(music->time(), 60 * kDt, 1e-4f);
    EXPECT_TRUE(backend().IsSounding(music->backendId()));
}

// Play position runs at pitch times real time, also when the game is paused with time scale 0.
TEST_F(AudioTest, PlayPositionAdvancesWithPitchInRealTime) {
    struct Case {
        float pitch;
        float timeScale;
        float after30Frames;
    };
    // 30 frames are 0.5 s of real time, so pitch 1.5 gives 0.75 s even at time scale 0, and pitch
    // 0 stays at the start. No case reaches the end of the 5 s clip, which would reset the
    // position.
    const Case cases[] = {{1, 1, 0.5f}, {2, 1, 1.0f}, {0.5f, 1, 0.25f}, {1.5f, 0, 0.75f}, {0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = nullptr;
        LoadWithListener([&](Scene& sc) { s = AddSource(sc, "Engine", AudioSynth::Tone(100, 5.0f), false); });
        Time::SetTimeScale(c.timeScale);
        s->SetPitch(c.pitch);
        s->Play();
        Frames(30);
        EXPECT_NEAR(s->time(), c.after30Frames, 1e-4f);
        EXPECT_NEAR(seen(s).params.time, c.after30Frames, 1e-4f);
        EXPECT_FLOAT_EQ(seen(s).params.pitch, c.pitch);
        // The time scale is global, so it goes back to 1 before the next case loads its scene.
        Time::SetTimeScale(1);
    }
    // Pitch is clamped to the device range.
    AudioSource* s = SceneManager::GetActiveScene()->Find("Engine")->GetComponent<AudioSource>();
    s->SetPitch(7);
    EXPECT_FLOAT_EQ(s->pitch(), 3);
}

// Starts its source from Update on the first frame.
class PlayOnFirstUpdate : public Behaviour {
public:
    // The frame check makes Play run once, from inside a frame; calling it in each Update would
    // keep restarting the clip.
    void Update() override {
        if (Time::frameCount() == 1) GetComponent<AudioSource>()->Play();
    }
};

// Real time that passed since Play: a sound started inside a frame misses that frame's time.
TEST_F(AudioTest, SoundStartedDuringAFrameAdvancesFromTheNext) {
    AudioSource* s = nullptr;
    LoadWithListener([&](Scene& sc) {
        s = AddSource(sc, "Horn", AudioSynth::Tone(300, 2.0f), false);
        s->gameObject().AddComponent<PlayOnFirstUpdate>();
    });
    Frames(1);
    EXPECT_TRUE(s->isPlaying());
    // The frame that called Play adds nothing, so the position is still exactly 0; the six frames
    // after it add 6 / 60 = 0.1 s.
    EXPECT_FLOAT_EQ(s->time(), 0);
    Frames(6);
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
}

TEST_F(AudioTest, NonLoopingClipStopsAtItsEndAndLoopingOneWraps) {
    AudioSource *once = nullptr, *looped = nullptr;
    auto clip = AudioSynth::Tone(440, 0.5f);
    LoadWithListener([&](Scene& s) {
        once = AddSource(s, "Door", clip, false, true);
        looped = AddSource(s, "Engine", clip, true, true);
    });
    // The 0.5 s clip lasts exactly 30 frames, so frame 29 is the last one on which it may still be
    // playing.
    Frames(29);  // 0.483 s
    EXPECT_TRUE(once->isPlaying());
    Frames(1);  // 0.5 s: the end
    EXPECT_FALSE(once->isPlaying());
    // Reaching the end rewinds the source; the position does not stay at the clip's length.
    EXPECT_FLOAT_EQ(once->time(), 0);
    EXPECT_FALSE(seen(once).playing);
    EXPECT_TRUE(looped->isPlaying());
    Frames(12);  // 0.7 s
    // 42 frames are 0.7 s; one clip length of 0.5 s comes off at the wrap and leaves 0.2 s.
    EXPECT_NEAR(looped->time(), 0.2f, 1e-3f);
    EXPECT_TRUE(seen(looped).playing);
    EXPECT_EQ(seen(once).playCount, 1);
}

TEST_F(AudioTest, OneShotPlaysOverTheClipWithoutTouchingIt) {
    AudioSource* src = nullptr;
    auto engine = AudioSynth::Tone(80, 4.0f);
    auto shut = AudioSynth::Burst(0.25f, 0.005f, 0.05f)->Renamed("CarDoorSound2");
    LoadWithListener([&](Scene& s) { src = AddSource(s, "CarDoorAudio", nullptr, false); });
    src->PlayOneShot(shut, 0.6f);
    // A one-shot alone makes the source count as playing, although it has no clip of its own.
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->clip(), nullptr);
    ASSERT_EQ(seen(src).oneShots.size(), 1u);
    EXPECT_EQ(seen(src).oneShots[0].clip->name(), "CarDoorSound2");
    EXPECT_FLOAT_EQ(seen(src).oneShots[0].volumeScale, 0.6f);
    // The one-shot lasts 0.25 s, which is 15 frames: after 14 it is still listed, and the next
    // frame removes it.
    Frames(14);  // 0.233 s
    EXPECT_EQ(src->oneShotCount(), 1);
    Frames(1);  // 0.25 s
    EXPECT_EQ(src->oneShotCount(), 0);
    EXPECT_FALSE(src->isPlaying());

    // Over a playing clip: the clip and its position are untouched; Stop cuts both.
    src->SetClip(engine);
    src->Play();
    Frames(10);
    float t = src->time();
    src->PlayOneShot(shut);
    EXPECT_EQ(src->clip(), engine);
    // No frame runs between the two reads, so any difference would come from PlayOneShot itself.
    EXPECT_FLOAT_EQ(src->time(), t);
    // Counts starts of the main clip only: one Play, with neither one-shot added.
    EXPECT_EQ(seen(src).playCount, 1);
    src->Stop();
    EXPECT_EQ(src->oneShotCount(), 0);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FALSE(seen(src).playing);
}

TEST_F(AudioTest, EnablingAndPausingFollowTheSourceFlags) {
    AudioSource* src = nullptr;
    auto clip = AudioSynth::Tone(300, 3.0f);
    LoadWithListener([&](Scene& s) { src = AddSource(s, "Skid", clip, true, true); });
    EXPECT_TRUE(src->isPlaying());
    Frames(11);
    // Pause keeps the place; isPlaying is false while paused.
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(seen(src).params.paused);
    float t = src->time();
    Frames(10);
    // Ten frames pass while paused and none of them may move the position.
    EXPECT_FLOAT_EQ(src->time(), t);
    src->UnPause();
    Frames(10);
    EXPECT_GT(src->time(), t);

    // Disabling stops; a disabled source refuses to play; enabling with playOnAwake restarts.
    src->gameObject().SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    src->gameObject().SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    // Enabling starts the clip from the beginning, unlike UnPause, which carries on from the kept
    // position.
    EXPECT_FLOAT_EQ(src->time(), 0);
    src->SetPlayOnAwake(false);
    src->SetEnabled(false);
    src->SetEnabled(true);
    EXPECT_FALSE(src->isPlaying());
    // Destroying the source releases it on the backend.
    auto id = src->backendId();
    // The id was copied beforehand because src no longer points to a live component after this
    // call.
    src->scene().DestroyImmediate(&src->gameObject());
    EXPECT_EQ(backend().source(id), nullptr);
}

TEST_F(AudioTest, DistanceAttenuationFollowsTheRolloffMode) {
    struct Case {
        AudioRolloffMode mode;
        float distance, expected;
    };
    // With a minimum of 1 and a maximum of 10, the logarithmic mode gives 1 / distance, so 4 gives
    // 0.25; it holds 1 below the minimum and stays at 1 / 10 beyond the maximum. The linear mode
    // gives (10 - 5.5) / (10 - 1) = 0.5 and reaches silence at 10.
    const Case cases[] = {
        {AudioRolloffMode::Logarithmic, 0.5f, 1.0f}, {AudioRolloffMode::Logarithmic, 4, 0.25f},
        {AudioRolloffMode::Logarithmic, 20, 0.1f},   {AudioRolloffMode::Logarithmic, 50, 0.1f},
        {AudioRolloffMode::Linear, 1, 1.0f},         {AudioRolloffMode::Linear, 5.5f, 0.5f},
        {AudioRolloffMode::Linear, 10, 0.0f},        {AudioRolloffMode::Linear, 30, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AudioSource::Attenuation(c.distance, 1, 10, c.mode), c.expected, 1e-5f)
            << static_cast<int>(c.mode) << " at " << c.distance;
}

TEST_F(AudioTest, GainAtTheListenerBlendsDistanceByspatialBlend) {
    AudioSource *flat = nullptr, *spatial = nullptr, *half = nullptr;
    auto clip = AudioSynth::Tone(200, 2.0f);
    LoadWithListener([&](Scene& s) {
        flat = AddSource(s, "Flat", clip, true, true);
        spatial = AddSource(s, "Spatial", clip, true, true);
        half = AddSource(s, "Half", clip, true, true);
        for (AudioSource* a : {flat, spatial, half}) {
            a->transform().SetPosition({0, 0, 4});
            a->SetVolume(0.8f);
        }
        spatial->SetSpatialBlend(1);
        half->SetSpatialBlend(0.5f);
    });
    Frames(1);
    // At distance 4 the attenuation is 0.25. Blend 0 ignores it, blend 1 applies it in full (0.8 *
    // 0.25 = 0.2), and blend 0.5 takes the midpoint of 1 and 0.25, 0.625, which gives 0.5.
    EXPECT_NEAR(flat->gain(), 0.8f, 1e-5f);
    EXPECT_NEAR(spatial->gain(), 0.8f * 0.25f, 1e-5f);
    EXPECT_NEAR(half->gain(), 0.8f * 0.625f, 1e-5f);
    EXPECT_NEAR(seen(spatial).params.gain, 0.2f, 1e-5f);
    EXPECT_EQ(seen(spatial).params.position, Vector3(0, 0, 4));
    AudioListener::volume = 0.5f;
    flat->SetMute(true);
    Frames(1);
    EXPECT_FLOAT_EQ(flat->gain(), 0);
    // The listener volume multiplies the result: 0.2 * 0.5 = 0.1.
    EXPECT_NEAR(spatial->gain(), 0.1f, 1e-5f);
    // Without a listener nothing is heard.
    SceneManager::GetActiveScene()->Find("Camera")->SetActive(false);
    Frames(1);
    EXPECT_FLOAT_EQ(spatial->gain(), 0);
    EXPECT_FALSE(backend().listener().present);
}

TEST_F(AudioTest, ClipAtPointCleansUpAfterItself) {
    LoadWithListener([](Scene&) {});
    AudioSource::PlayClipAtPoint(AudioSynth::Tone(500, 0.2f), {3, 0, 0}, 0.7f);
    SceneObject* o = scene().Find("One shot audio");
    // Stops the test here on failure, since the next lines dereference the object.
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->GetComponent<AudioSource>()->isPlaying());
    EXPECT_FLOAT_EQ(o->GetComponent<AudioSource>()->spatialBlend(), 1);
    // Runs past the 0.2 s clip, so the temporary object must have removed itself by then.
    Seconds(0.3f);
    EXPECT_EQ(scene().Find("One shot audio"), nullptr);
}

}  // namespace
