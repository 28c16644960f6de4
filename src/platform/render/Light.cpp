/*
 * Registers a light with its scene's RenderWorld while it is enabled; disabling skips the removal
 * when no RenderWorld is found.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"

namespace platform {

void Light::OnEnable() { scene().System<RenderWorld>().Add(this); }
void Light::OnDisable() {
    if (auto* w = scene().FindSystem<RenderWorld>()) w->Remove(this);
}

}  // namespace platform
