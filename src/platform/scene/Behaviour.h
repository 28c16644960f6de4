#pragma once

#include "platform/scene/Component.h"

namespace platform {

class Collider;
struct Collision;

// Game logic attached to an object. Per-frame hooks run only while the behaviour is live;
// trigger and contact callbacks also reach disabled behaviours on active objects.
class Behaviour : public Component {
public:
    Behaviour* AsBehaviour() final { return this; }
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    // Animation pass: root motion of this object's animator, then its IK. A behaviour that
    // overrides OnAnimatorMove takes over moving the body; the base marks itself so the pass can tell.
    virtual void OnAnimatorMove() { baseAnimatorMoveRan_ = true; }
    virtual void OnAnimatorIK(int layer) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& c) {}
    virtual void OnCollisionStay(const Collision& c) {}
    virtual void OnCollisionExit(const Collision& c) {}

    bool started() const { return started_; }

private:
    friend class Scene;
    friend class AnimationSystem;
    bool started_ = false;
    bool baseAnimatorMoveRan_ = false;
    bool startQueued_ = false;
};

}  // namespace platform
