/*
 * Registers the listener with the scene's AudioSystem while it is enabled; removal is skipped when
 * no system is found.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Scene.h"

namespace platform {

void AudioListener::OnEnable() { scene().System<AudioSystem>().AddListener(this); }

void AudioListener::OnDisable() {
    if (auto* sys = scene().FindSystem<AudioSystem>()) sys->RemoveListener(this);
}

}  // namespace platform
