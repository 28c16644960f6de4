#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneSystem.h"

namespace platform {

class Animator;
class LegacyAnimation;
class Scene;

// The scene's animation pass, run by the frame loop after Update and before LateUpdate.
// For every live animator, in creation order:
//  1. advance its layers: state times, transitions (triggers are consumed when they fire);
//  2. compute root motion from the base layer's motion descriptions, blended across a transition
//     (upper layers carry poses only);
//  3. call OnAnimatorMove on the started, live behaviours of the animator's object. A behaviour
//     that overrides it takes over: it reads deltaPosition/deltaRotation and moves the body itself.
//     Otherwise, with applyRootMotion, the pass applies the deltas: through the root-motion
//     applier when one is set and accepts the object (a rigid body), else to the transform;
//  4. on humanoid animators (with an avatar), clear the IK weights and call OnAnimatorIK(layer) on
//     those behaviours for each layer whose controller layer has ikPass.
// Then every live LegacyAnimation advances, in creation order.
class AnimationSystem : public SceneSystem {
  public:
    // Moves a body by the animator's root motion of this pass (deltaPosition, rootRotation) over
    // deltaTime seconds. Returns false when the object has nothing it handles, so the transform
    // is moved instead. Set once by the physics module; process-wide.
    using RootMotionApplier = std::function<bool(Animator& animator, float deltaTime)>;
    static void SetRootMotionApplier(RootMotionApplier applier);

    explicit AnimationSystem(Scene& scene);

    void AnimationPass(float dt) override;

    // Animators and legacy players register while live.
    void Add(Animator* a);
    void Remove(Animator* a);
    void Add(LegacyAnimation* a);
    void Remove(LegacyAnimation* a);
    // Live animators in creation order (the renderer poses from them).
    const std::vector<Animator*>& animators() const { return animators_; }

  private:
    void RunAnimator(Animator& a, const Ref<Animator>& ref, float dt);

    std::vector<Animator*> animators_;
    std::vector<LegacyAnimation*> legacy_;
    std::vector<Ref<Animator>> snapshot_;
    std::vector<Ref<LegacyAnimation>> legacySnapshot_;
};

}  // namespace platform
