#pragma once

#include <vector>

#include "platform/scene/SceneSystem.h"

namespace platform {

class Scene;
class Renderer;
class Camera;
class Light;
class ParticleSystem;
class CharacterRig;

// Per-scene list of everything drawable that is live (enabled on an active object), so that the
// renderer never walks the whole scene. Components join in OnEnable and leave in OnDisable.
// It also advances the particle simulations after LateUpdate (scaled time).
class RenderWorld : public SceneSystem {
public:
    explicit RenderWorld(Scene& scene) : scene_(scene) {}

    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    const std::vector<CharacterRig*>& rigs() const { return rigs_; }

    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    void Add(CharacterRig* r);
    void Remove(CharacterRig* r);

    void LateFrame(float dt) override;
    // After the game's own systems.
    int order() const override { return 100; }

    Scene& scene() const { return scene_; }

private:
    Scene& scene_;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
    std::vector<CharacterRig*> rigs_;
};

}  // namespace platform
