/*
 * Keeps a scene's registered sources and listeners and drives the current backend once per frame.
 * LateFrame sends the listener first, then advances and pushes the sources with that same
 * snapshot, and closes with EndFrame. Both lists hold plain pointers without owning them, so an
 * object has to be removed before it is destroyed.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace platform {

void AudioSystem::Add(AudioSource* s) {
    // A second entry for the same source would advance it twice per frame.
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::Remove(AudioSource* s) { std::erase(sources_, s); }

void AudioSystem::AddListener(AudioListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void AudioSystem::RemoveListener(AudioListener* l) { std::erase(listeners_, l); }

AudioListenerParams AudioSystem::listenerParams() const {
    AudioListenerParams p;
    p.volume = AudioListener::volume;
    p.paused = AudioListener::pause;
    // The earliest registered listener still in the list wins. Without one, volume and pause are
    // still reported, while the position and rotation keep their defaults.
    if (AudioListener* l = listener()) {
        p.present = true;
        p.position = l->transform().position();
        p.rotation = l->transform().rotation();
    }
    return p;
}

void AudioSystem::LateFrame(float) {
    // Sounds run in real time, whatever the time scale.
    float dt = Time::unscaledDeltaTime();
    int64_t frame = Time::frameCount();
    AudioListenerParams l = listenerParams();
    AudioBackend& backend = AudioBackend::Current();
    backend.SetListener(l);
    // Copy: a source stopping at its end may not change the list, but guard anyway.
    std::vector<AudioSource*> list = sources_;
    for (AudioSource* s : list) {
        s->Advance(dt, frame);
        s->Push(l);
    }
    backend.EndFrame();
}

}  // namespace platform
