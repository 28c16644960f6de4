/*
 * Keeps a component's live state in step with its own flag and its object's activity, while the
 * plain accessors forward to the owning object. SetEnabled and SceneObject both lead to
 * RefreshLive, which wakes the component once, fires the enable hooks on a change and hands a live
 * behaviour to the scene's start queue.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Behaviour.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
const std::string& Component::name() const { return object_->name(); }
const std::string& Component::tag() const { return object_->tag(); }
bool Component::CompareTag(const std::string& t) const { return object_->CompareTag(t); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    RefreshLive();
}

void Component::RefreshLive() {
    if (destroyed_ || !object_) return;
    Scene& s = object_->scene();
    bool objectActive = object_->activeInHierarchy() && !object_->tearingDown_;
    if (objectActive && s.building()) {
        s.Defer(this);
        return;
    }
    if (objectActive && !awake_) {
        // Set before the hook, so a RefreshLive triggered from inside Awake cannot wake it twice.
        awake_ = true;
        Awake();
        if (destroyed_) return;
        // Awake may have deactivated the object, so activity is read again.
        objectActive = object_->activeInHierarchy() && !object_->tearingDown_;
    }
    bool should = enabled_ && objectActive;
    if (should == live_) return;
    live_ = should;
    if (should) {
        OnEnable();
        // live_ is tested again because OnEnable may disable the component.
        if (auto* b = dynamic_cast<Behaviour*>(this); b && live_) s.QueueStart(b);
    } else {
        OnDisable();
    }
}

}  // namespace platform
