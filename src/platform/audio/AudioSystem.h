#pragma once

#include <vector>

#include "platform/audio/AudioListenerParams.h"
#include "platform/scene/SceneSystem.h"

namespace platform {

class AudioListener;
class AudioSource;
class Scene;

// Advances the live sources of a scene once per frame, after LateUpdate (so cameras and
// vehicles have moved), by the unscaled frame time, and reports them and the listener to the
// backend.
class AudioSystem final : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene) : scene_(scene) {}

    void LateFrame(float dt) override;
    // After the other late systems: positions are final by then.
    int order() const override { return 100; }

    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    void AddListener(AudioListener* l);
    void RemoveListener(AudioListener* l);

    const std::vector<AudioSource*>& sources() const { return sources_; }
    // The listener in use, or null.
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }
    AudioListenerParams listenerParams() const;

private:
    Scene& scene_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
};

}  // namespace platform
