/*
 * Plays the engine's sounds through OpenAL and owns the AL objects behind each source id. A caller
 * creates an id, starts clips on it with Play or PlayOneShot, passes changed parameters through
 * Update, and calls EndFrame once per frame, which is where finished one-shots and unused buffers
 * are freed. Sources share converted clips through one buffer cache keyed by clip id. Calls with
 * an id that is not in the source map do nothing. The AL calls act on the current context, which
 * is set when the backend is opened.
 */
#include "app/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include "platform/audio/AudioClip.h"

namespace app {

using platform::AudioClipPtr;
using platform::AudioSourceParams;

namespace {

// OpenAL's pitch must stay positive; reversed playback plays forwards.
float AlPitch(float p) { return std::clamp(std::fabs(p), 0.01f, 3.0f); }

// The clip is held weakly, so caching its samples does not keep it alive; EndFrame reads the
// expired pointer as a sign that the buffer may go.
struct Buffer {
    ALuint id = 0;
    std::weak_ptr<const platform::AudioClip> clip;
};

struct Voice {
    ALuint source = 0;
    float volumeScale = 1;
};

struct Source {
    // 0 until the first Play gets a voice. Stop keeps the voice for reuse; DestroySource gives it
    // back.
    ALuint main = 0;
    // Clip whose buffer is attached to main, 0 for none. It stays set after Stop, because the
    // stopped source still holds the buffer.
    uint64_t clipId = 0;
    std::vector<Voice> oneShots;
    AudioSourceParams params;
    // A clip that runs out by itself leaves this true, so its buffer counts as in use until Stop
    // or another Play.
    bool playing = false;  // main clip started and not stopped
};

}  // namespace

struct OpenALBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::unordered_map<uint64_t, Buffer> buffers;
    std::unordered_map<SourceId, Source> sources;
    SourceId next = 1;
    platform::AudioListenerParams listener;
    int frame = 0;

    // The order matters: AL calls need a current context, a buffer cannot be deleted while a
    // source holds it, and a context must not be current when it is destroyed. The device closes
    // last. A half-built Impl from a failed open passes through here too, hence the null checks.
    ~Impl() {
        if (context) {
            alcMakeContextCurrent(context);
            for (auto& [id, s] : sources) {
                if (s.main) alDeleteSources(1, &s.main);
                for (Voice& v : s.oneShots) alDeleteSources(1, &v.source);
            }
            for (auto& [id, b] : buffers) alDeleteBuffers(1, &b.id);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // Needs `device` to be set. On failure nothing is undone here: the caller drops the Impl, and
    // its destructor frees whatever was made.
    bool MakeContext(const ALCint* attrs, std::string* error) {
        context = alcCreateContext(device, attrs);
        if (!context || !alcMakeContextCurrent(context)) {
            if (error) *error = "OpenAL: cannot create a context on the device";
            return false;
        }
        // Loudness comes from the model; OpenAL only pans.
        alDistanceModel(AL_NONE);
        // With Doppler off, the pitch heard is just what Apply sets.
        alDopplerFactor(0.0f);
        return true;
    }

    // Converts a clip on first use and returns the cached buffer afterwards, so the clip must not
    // be null. Samples are clamped before scaling, as 1.5 would not fit in 16 bits: it becomes
    // 32767, 0.5 becomes 16384 and -1 becomes -32767.
    ALuint BufferFor(const AudioClipPtr& clip) {
        auto it = buffers.find(clip->id());
        if (it != buffers.end()) return it->second.id;
        std::vector<int16_t> pcm(clip->data().size());
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<int16_t>(std::lround(std::clamp(clip->data()[i], -1.0f, 1.0f) * 32767.0f));
        Buffer b;
        alGenBuffers(1, &b.id);
        // OpenAL copies the samples, so `pcm` may go out of scope afterwards.
        alBufferData(b.id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     clip->frequency());
        b.clip = clip;
        buffers.emplace(clip->id(), b);
        return b.id;
    }

    ALuint NewVoice() {
        // Clears any error left by an earlier call, which the check below would otherwise take for
        // a failed alGenSources.
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        // Out of voices (OpenAL Soft gives 256): this sound is skipped, the game goes on.
        if (alGetError() != AL_NO_ERROR) return 0;
        return s;
    }

    // Sets all that can change while a sound plays, apart from looping and pause. Both branches
    // write the relative flag and the position, because a source may cross the 0.5 blend between
    // two calls. Negative gains are raised to 0, since OpenAL rejects them.
    void Apply(ALuint s, const AudioSourceParams& p, float volumeScale) {
        alSourcef(s, AL_GAIN, std::max(0.0f, p.gain * volumeScale));
        alSourcef(s, AL_PITCH, AlPitch(p.pitch));
        if (p.spatialBlend >= 0.5f) {
            alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(s, AL_POSITION, p.position.x, p.position.y, -p.position.z);
        } else {
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0, 0, 0);
        }
    }

    // The state is checked first because alSourcePlay does more than resume: it would rewind a
    // playing source and start a finished one again.
    void SetPaused(ALuint s, bool paused) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(s);
        if (!paused && state == AL_PAUSED) alSourcePlay(s);
    }
};

OpenALBackend::OpenALBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenALBackend::~OpenALBackend() = default;

std::unique_ptr<OpenALBackend> OpenALBackend::OpenDevice(std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        if (error) *error = "no sound device could be opened";
        return nullptr;
    }
    // Returning early destroys `impl`, which closes the device again.
    if (!impl->MakeContext(nullptr, error)) return nullptr;
    ALCint rate = 0;
    alcGetIntegerv(impl->device, ALC_FREQUENCY, 1, &rate);
    // The constructor is private, so make_unique cannot call it.
    std::unique_ptr<OpenALBackend> b(new OpenALBackend(std::move(impl)));
    b->sampleRate_ = rate;
    return b;
}

std::unique_ptr<OpenALBackend> OpenALBackend::OpenLoopback(int sampleRate, std::string* error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        if (error) *error = "OpenAL: the loopback extension is missing";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) {
        if (error) *error = "OpenAL: loopback functions not found";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->device = open(nullptr);
    if (!impl->device) {
        if (error) *error = "OpenAL: cannot open a loopback device";
        return nullptr;
    }
    impl->loopback = true;
    impl->renderSamples = render;
    // Pairs of name and value, ended by 0. Stereo float must match RenderSamples, which hands over
    // a float buffer with two values per frame.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY, sampleRate, 0};
    if (!impl->MakeContext(attrs, error)) return nullptr;
    std::unique_ptr<OpenALBackend> b(new OpenALBackend(std::move(impl)));
    b->sampleRate_ = sampleRate;
    return b;
}

namespace {
// Whether opening a device is worth trying: a sound server's socket or an ALSA playback device.
// Without either, the libraries underneath print a page of errors before failing.
bool SoundOutputLikely() {
    // Either variable means that a driver or server was chosen explicitly, so the device is tried
    // without looking further.
    if (std::getenv("ALSOFT_DRIVERS") || std::getenv("PULSE_SERVER")) return true;
    std::error_code ec;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
        if (std::filesystem::exists(std::filesystem::path(run) / "pulse" / "native", ec) ||
            std::filesystem::exists(std::filesystem::path(run) / "pipewire-0", ec))
            return true;
    // With `ec` given, a missing /dev/snd yields an empty range instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator("/dev/snd", ec)) {
        const std::string n = e.path().filename().string();
        // ALSA names end in p for playback and c for capture: pcmC0D0p counts, pcmC0D0c does not.
        if (n.rfind("pcm", 0) == 0 && n.back() == 'p') return true;  // a playback device
    }
    return false;
}
}  // namespace

void OpenALBackend::InstallDeviceOrNull() {
    // Stands when no attempt is made; a failed OpenDevice replaces it with its own reason.
    std::string why = "no sound device found";
    // OpenAL's own error lines would repeat what the notice below says.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (SoundOutputLikely()) {
        if (auto b = OpenDevice(&why)) {
            platform::AudioBackend::Install(std::move(b));
            return;
        }
    }
    // Said once per run; the game plays on silently with the null backend.
    static bool told = false;
    if (!told) {
        std::fprintf(stderr, "bayside: %s; playing without sound\n", why.c_str());
        told = true;
    }
}

// The buffer is zeroed first, so a backend on a real device returns silence of the requested
// length. 480 frames give 960 floats; zero or fewer give an empty vector.
void OpenALBackend::RenderSamples(std::vector<float>& out, int frames) {
    out.assign(static_cast<size_t>(std::max(0, frames)) * 2, 0.0f);
    if (!impl_->loopback || frames <= 0) return;
    alcMakeContextCurrent(impl_->context);
    impl_->renderSamples(impl_->device, out.data(), frames);
}

std::string OpenALBackend::deviceName() const {
    const ALCchar* n = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER);
    return n ? n : "";
}

OpenALBackend::SourceId OpenALBackend::CreateSource() {
    // Ids count up from 1 and are not handed out again after DestroySource. No AL voice is taken
    // until something plays.
    SourceId id = impl_->next++;
    impl_->sources.emplace(id, Source());
    return id;
}

void OpenALBackend::DestroySource(SourceId id) {
    auto it = impl_->sources.find(id);
    if (it == impl_->sources.end()) return;
    Source& s = it->second;
    if (s.main) {
        alSourceStop(s.main);
        alDeleteSources(1, &s.main);
    }
    for (Voice& v : s.oneShots) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    impl_->sources.erase(it);
}

void OpenALBackend::Play(SourceId id, const AudioClipPtr& clip, const AudioSourceParams& params) {
    auto it = impl_->sources.find(id);
    if (it == impl_->sources.end() || !clip || clip->samples() == 0) return;
    Source& s = it->second;
    // If no voice is free, the sound is dropped and main stays 0, so the next Play tries again.
    if (!s.main) s.main = impl_->NewVoice();
    if (!s.main) return;
    // OpenAL refuses a new buffer on a source that is playing or paused, so it has to be stopped
    // first, even to replay the same clip.
    alSourceStop(s.main);
    alSourcei(s.main, AL_BUFFER, static_cast<ALint>(impl_->BufferFor(clip)));
    s.clipId = clip->id();
    alSourcei(s.main, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    impl_->Apply(s.main, params, 1.0f);
    // OpenAL rejects an offset at or beyond the end. For a 2 s clip, a time of 5 becomes 1.9999.
    alSourcef(s.main, AL_SEC_OFFSET, std::clamp(params.time, 0.0f, std::max(0.0f, clip->length() - 1e-4f)));
    alSourcePlay(s.main);
    // Started and then paused, because SetPaused resumes only a source in the paused state; one
    // that was never started would stay silent.
    if (params.paused) alSourcePause(s.main);
    s.params = params;
    s.playing = true;
}

void OpenALBackend::Stop(SourceId id) {
    auto it = impl_->sources.find(id);
    if (it == impl_->sources.end()) return;
    Source& s = it->second;
    if (s.main) alSourceStop(s.main);
    // One-shot voices are deleted at once, while main is only stopped.
    for (Voice& v : s.oneShots) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    s.oneShots.clear();
    s.playing = false;
}

// Each call takes a voice of its own, so one-shots overlap each other and the main clip. They
// start at the beginning and do not loop, whatever params.time and params.loop say.
void OpenALBackend::PlayOneShot(SourceId id, const AudioClipPtr& clip, float volumeScale,
                                const AudioSourceParams& params) {
    auto it = impl_->sources.find(id);
    if (it == impl_->sources.end() || !clip || clip->samples() == 0) return;
    ALuint v = impl_->NewVoice();
    if (!v) return;
    alSourcei(v, AL_BUFFER, static_cast<ALint>(impl_->BufferFor(clip)));
    alSourcei(v, AL_LOOPING, AL_FALSE);
    impl_->Apply(v, params, volumeScale);
    alSourcePlay(v);
    if (params.paused) alSourcePause(v);
    it->second.oneShots.push_back({v, volumeScale});
}

void OpenALBackend::Update(SourceId id, const AudioSourceParams& params) {
    auto it = impl_->sources.find(id);
    if (it == impl_->sources.end()) return;
    Source& s = it->second;
    s.params = params;
    // After Stop the main voice is left alone; the next Play brings its own parameters.
    if (s.main && s.playing) {
        alSourcei(s.main, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
        impl_->Apply(s.main, params, 1.0f);
        impl_->SetPaused(s.main, params.paused);
    }
    for (Voice& v : s.oneShots) {
        impl_->Apply(v.source, params, v.volumeScale);
        impl_->SetPaused(v.source, params.paused);
    }
}

void OpenALBackend::SetListener(const platform::AudioListenerParams& p) {
    impl_->listener = p;
    // Without a listener present, the gain of 0 silences everything.
    alListenerf(AL_GAIN, p.present ? 1.0f : 0.0f);  // the master volume is already in each gain
    alListener3f(AL_POSITION, p.position.x, p.position.y, -p.position.z);
    platform::Vector3 f = p.rotation * platform::Vector3::forward();
    platform::Vector3 u = p.rotation * platform::Vector3::up();
    // Forward, then up, as AL_ORIENTATION expects, with z flipped as for positions: a forward of
    // (0, 0, 1) becomes (0, 0, -1), OpenAL's default facing.
    const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALBackend::EndFrame() {
    // Finished one-shots give their voice back.
    for (auto& [id, s] : impl_->sources) {
        // Only stopped voices go, so a paused one-shot keeps its voice. Deleting inside the test
        // works because remove_if calls it exactly once per element.
        auto done = [](const Voice& v) {
            ALint state = 0;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state != AL_STOPPED) return false;
            alDeleteSources(1, &v.source);
            return true;
        };
        s.oneShots.erase(std::remove_if(s.oneShots.begin(), s.oneShots.end(), done), s.oneShots.end());
    }
    // Buffers of clips nobody holds any more, now and then (600 frames: about 10 s).
    if (++impl_->frame % 600 == 0) {
        for (auto it = impl_->buffers.begin(); it != impl_->buffers.end();) {
            // A buffer stays while its clip is alive or a source still marked as playing uses it.
            bool inUse = !it->second.clip.expired();
            for (auto& [id, s] : impl_->sources) inUse |= s.clipId == it->first && s.playing;
            if (!inUse) {
                // A stopped source still holds its buffer; let go of it first.
                for (auto& [id, s] : impl_->sources)
                    if (s.clipId == it->first && s.main) {
                        // OpenAL will not delete a buffer that is attached to a source. The voice
                        // itself is kept, and the next Play attaches a new buffer.
                        alSourcei(s.main, AL_BUFFER, 0);
                        s.clipId = 0;
                    }
                alDeleteBuffers(1, &it->second.id);
                it = impl_->buffers.erase(it);
            } else {
                ++it;
            }
        }
    }
}

int OpenALBackend::voiceCount() const {
    int n = 0;
    // A stopped main voice still counts, since it remains allocated.
    for (auto& [id, s] : impl_->sources) n += (s.main ? 1 : 0) + static_cast<int>(s.oneShots.size());
    return n;
}

}  // namespace app
