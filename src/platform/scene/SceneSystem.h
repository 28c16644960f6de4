#pragma once

namespace platform {

// A per-scene service driven by the frame loop (physics world, animation, event system...).
// Systems are created on demand through Scene::System<T>() and live as long as the scene.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Before anything else in the frame: pointer events and similar input work.
    virtual void InputStep() {}
    // After every behaviour's FixedUpdate in one fixed step (the physics step and its callbacks).
    virtual void FixedStep(float dt) {}
    // After Update: animators, root motion, IK.
    virtual void AnimationPass(float dt) {}
    // After LateUpdate, before end-of-frame destruction.
    virtual void LateFrame(float dt) {}
    // Lower runs first within a phase.
    virtual int order() const { return 0; }
};

}  // namespace platform
