#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneSystem.h"

namespace platform {

// One loaded scene: owns its objects (in creation order) and its systems.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Active objects only; "A/B" walks from a root by child names.
    SceneObject* Find(const std::string& nameOrPath) const;
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindGameObjectsWithTag(const std::string& tag) const;
    std::vector<SceneObject*> rootObjects() const;
    int RootIndexOf(const SceneObject& o) const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) {
                if (includeInactive || t->isActiveAndEnabled() || !IsBehaviour(t)) return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy())) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }

    // Takes effect at the end of the frame (after `delay` seconds of scaled time).
    void Destroy(SceneObject* o, float delay = 0.0f);
    void Destroy(Component* c, float delay = 0.0f);
    void DestroyImmediate(SceneObject* o);
    void DestroyImmediate(Component* c);

    // While a build is open, Awake/OnEnable wait so that fields can be set first;
    // closing the outermost build runs them in creation order.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }
    struct BuildScope {
        explicit BuildScope(Scene& s) : scene(s) { s.BeginBuild(); }
        ~BuildScope() { scene.EndBuild(); }
        Scene& scene;
    };

    template <class T>
    T& System() {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return *t;
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        AddSystem(std::move(sys));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Frame phases, called by the frame loop in this order.
    void RunInputStep();
    void RunStarts();
    void RunFixedStep(float dt);
    void RunUpdate();
    void RunAnimationPass(float dt);
    void RunLateUpdate(float dt);
    void RunEndOfFrame(float scaledDt);

    size_t behaviourCount() const { return behaviours_.size(); }
    // True while the scene itself is being torn down (unload or reload).
    bool unloading() const { return tearingDownScene_; }

private:
    friend class SceneObject;
    friend class Component;
    template <class T>
    static bool IsBehaviour(T* t) {
        return dynamic_cast<Behaviour*>(static_cast<Component*>(t)) != nullptr;
    }
    void AddSystem(std::unique_ptr<SceneSystem> s);
    void Register(Component* c);
    void Defer(Component* c);
    void QueueStart(Behaviour* b);
    void TearDown(SceneObject* o);
    void TearDownComponent(Component* c);
    void Compact();

    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> startQueue_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    struct PendingDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        float delay;
    };
    std::vector<PendingDestroy> pending_;
    std::vector<Ref<Component>> deferred_;
    int buildDepth_ = 0;
    bool needsCompact_ = false;
    bool tearingDownScene_ = false;
};

}  // namespace platform
