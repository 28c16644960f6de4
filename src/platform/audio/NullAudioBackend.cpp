/*
 * Records backend calls in a map keyed by source id and plays nothing. Ids count up from 1 and are
 * not reused, so an id kept after DestroySource finds no entry, and calls with it are ignored.
 */
#include "platform/audio/NullAudioBackend.h"

namespace platform {

AudioBackend::SourceId NullAudioBackend::CreateSource() {
    SourceId id = next_++;
    sources_[id] = Source{};
    return id;
}

void NullAudioBackend::DestroySource(SourceId id) { sources_.erase(id); }

void NullAudioBackend::Play(SourceId id, const AudioClipPtr& clip, const AudioSourceParams& params) {
    auto it = sources_.find(id);
    if (it == sources_.end()) return;
    it->second.clip = clip;
    it->second.playing = true;
    it->second.params = params;
    // Counts restarts as well, since a Play on a source already playing replaces its clip and
    // parameters.
    ++it->second.playCount;
}

void NullAudioBackend::Stop(SourceId id) {
    auto it = sources_.find(id);
    // The clip, parameters and counts stay readable after a stop.
    if (it != sources_.end()) it->second.playing = false;
}

void NullAudioBackend::PlayOneShot(SourceId id, const AudioClipPtr& clip, float volumeScale, const AudioSourceParams& params) {
    auto it = sources_.find(id);
    if (it == sources_.end()) return;
    // Leaves the playing flag alone, so one-shots have no effect on IsSounding.
    it->second.oneShots.push_back({clip, volumeScale});
    it->second.params = params;
}

void NullAudioBackend::Update(SourceId id, const AudioSourceParams& params) {
    auto it = sources_.find(id);
    if (it != sources_.end()) it->second.params = params;
}

const NullAudioBackend::Source* NullAudioBackend::source(SourceId id) const {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

bool NullAudioBackend::IsSounding(SourceId id) const {
    const Source* s = source(id);
    return s && s->playing && !s->params.paused && s->params.gain > 0.0f;
}

}  // namespace platform
