/*
 * Keeps the live animators and legacy players in two lists sorted by serial and advances them once
 * per pass. Each animator is first stepped, which only computes its root motion; then its object's
 * behaviours get the chance to take the movement over, and after that the IK callbacks run. Since
 * game code runs in the middle of this, handles are checked again after each callback before the
 * animator is touched.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/AnimationWarning.h"
#include "platform/animation/Animator.h"
#include "platform/animation/LegacyAnimation.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace platform {

namespace {

// A function-local static is built on first use, so the applier can be set from another module's
// start-up code whatever the initialisation order.
AnimationSystem::RootMotionApplier& Applier() {
    static AnimationSystem::RootMotionApplier applier;
    return applier;
}

// Keeps creation order however often things are disabled and enabled again.
template <class T, class Serial>
void InsertBySerial(std::vector<T*>& list, T* item, Serial serial) {
    // Adding an item twice would step it twice in one pass.
    if (std::find(list.begin(), list.end(), item) != list.end()) return;
    auto it = std::upper_bound(list.begin(), list.end(), item,
                               [&](const T* a, const T* b) { return serial(a) < serial(b); });
    list.insert(it, item);
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

void AnimationSystem::SetRootMotionApplier(RootMotionApplier applier) { Applier() = std::move(applier); }

AnimationSystem::AnimationSystem(Scene&) {}

void AnimationSystem::Add(Animator* a) {
    InsertBySerial(animators_, a, [](const Animator* x) { return x->serial_; });
}
void AnimationSystem::Remove(Animator* a) { Erase(animators_, a); }
void AnimationSystem::Add(LegacyAnimation* a) {
    InsertBySerial(legacy_, a, [](const LegacyAnimation* x) { return x->serial_; });
}
void AnimationSystem::Remove(LegacyAnimation* a) { Erase(legacy_, a); }

// An animator enabled by a callback during the walk is not in the copy and waits for the next
// pass.
void AnimationSystem::AnimationPass(float dt) {
    // Callbacks may enable, disable or destroy animators: walk a copy of weak handles.
    snapshot_.assign(animators_.begin(), animators_.end());
    for (const Ref<Animator>& ref : snapshot_) {
        Animator* a = ref.get();
        if (a && a->isActiveAndEnabled()) RunAnimator(*a, ref, dt);
    }
    snapshot_.clear();

    // Copied after the animators ran, so a legacy player that one of their callbacks enabled still
    // advances in this pass.
    legacySnapshot_.assign(legacy_.begin(), legacy_.end());
    for (const Ref<LegacyAnimation>& ref : legacySnapshot_) {
        LegacyAnimation* l = ref.get();
        if (l && l->isActiveAndEnabled()) l->Step(dt);
    }
    legacySnapshot_.clear();
}

void AnimationSystem::RunAnimator(Animator& a, const Ref<Animator>& ref, float dt) {
    const float frameDt = a.updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : dt;
    Transform& t = a.transform();
    // The first argument carries the animator's speed, the last does not: at speed 2 a 0.02 s
    // frame steps 0.04 s of animation, while velocity is still measured over 0.02 s.
    a.Step(frameDt * a.speed, t.position(), t.rotation(), frameDt);

    // Index loops: a callback may add or remove components of this object.
    bool handled = false;
    SceneObject& obj = a.gameObject();
    for (size_t i = 0; i < obj.components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(obj.components()[i].get());
        if (!b || !b->isActiveAndEnabled() || !b->started()) continue;
        Ref<Behaviour> alive(b);
        // Lowered before the call; if it is still down afterwards, the behaviour counts as having
        // moved the body itself.
        b->baseAnimatorMoveRan_ = false;
        b->OnAnimatorMove();
        // Must come before the loop looks at obj again, which may have gone together with the
        // animator.
        if (!ref) return;
        if (alive && !b->baseAnimatorMoveRan_) handled = true;
    }
    if (!a.isActiveAndEnabled()) return;

    if (!handled && a.applyRootMotion &&
        (a.deltaPosition() != Vector3::zero() || a.deltaRotation() != Quaternion::identity())) {
        RootMotionApplier& apply = Applier();
        if (!apply || !apply(a, frameDt)) t.SetPositionAndRotation(a.rootPosition(), a.rootRotation());
        if (!ref || !a.isActiveAndEnabled()) return;
    }

    if (!a.HasIKLayer()) return;
    if (!a.isHuman()) {
        a.Warn("has IK layers but no avatar; OnAnimatorIK needs a humanoid rig");
        return;
    }
    // Weights last for one pass, so a behaviour has to set them again in each OnAnimatorIK.
    a.ClearIKWeights();
    // Held so that a callback swapping the controller cannot free what is being walked.
    std::shared_ptr<const AnimatorController> controller = a.runtimeAnimatorController();
    const auto& layers = controller->layers;
    for (size_t li = 0; li < layers.size(); ++li) {
        if (!layers[li].ikPass) continue;
        for (size_t i = 0; i < obj.components().size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(obj.components()[i].get());
            if (!b || !b->isActiveAndEnabled() || !b->started()) continue;
            b->OnAnimatorIK(static_cast<int>(li));
            if (!ref || !a.isActiveAndEnabled()) return;
        }
    }
}

}  // namespace platform
