#pragma once

#include <string>
#include <vector>

#include "platform/scene/Ref.h"

namespace platform {

class SceneObject;
class Transform;
class Scene;
class Behaviour;

// Anything attached to a scene object. Lifecycle hooks are called by the scene:
// Awake once when the object first becomes active, OnEnable/OnDisable as the component's
// enabled flag and the object's activity in the hierarchy change, OnDestroy before removal.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy: the component is live.
    bool isActiveAndEnabled() const { return live_; }
    bool isAwake() const { return awake_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // This component as a behaviour, or null: cheaper than a dynamic_cast where every contact
    // and every lookup asks it.
    virtual Behaviour* AsBehaviour() { return nullptr; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Scene;
    // Recomputes liveness and fires OnEnable/OnDisable on change.
    void RefreshLive();

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool awake_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
};

}  // namespace platform
