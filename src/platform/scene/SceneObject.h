/*
 * Holds an object's identity, flags and components, and answers typed component lookups by
 * dynamic_cast, so a base class also works as T. Added components pass through Attach, which
 * registers them with the scene and may wake them. Searches skip components already torn down and
 * follow the transform's parent and child links to other objects. Component's own lookup templates
 * are defined at the end and forward here.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace platform {

// Only declared, because Scene.h includes this header.
class Scene;

// A node of the scene: name, tag, layer 0-31, active flag, a transform and components.
class SceneObject final : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    // Clamped to the valid range: -1 becomes 0 and 40 becomes 31.
    void SetLayer(int l) { layer_ = l < 0 ? 0 : (l > 31 ? 31 : l); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    // Queued for destruction at the end of the frame (or already being torn down).
    bool destroyPending() const { return destroyPending_; }

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // On an active object with no build open, Awake and OnEnable run inside this call. Fields
        // set on the returned pointer come too late for them unless a Scene::BuildScope is open.
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        // Returns the first match in the order of attachment.
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // What GetComponents lists, handed to `f` one by one without building the list (for
    // passes that run every frame). `f` must not add or remove components.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) f(t);
    }
    // Depth first in hierarchy order, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Tests the ancestors too, so a search from an active object under an inactive parent
        // finds nothing.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_->children())
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        // One list is passed down the recursion, so no lists need joining on the way back.
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // Starts with this object and climbs to the root, without looking at activity.
        for (const SceneObject* o = this; o; o = o->transform_->parent() ? &o->transform_->parent()->gameObject() : nullptr)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Includes the transform at index 0 and, unlike the lookups above, does not filter out
    // torn-down components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Active objects of the active scene; "A/B" walks from a root by child names.
    static SceneObject* Find(const std::string& nameOrPath);
    static SceneObject* FindWithTag(const std::string& tag);
    static std::vector<SceneObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (Transform* ch : transform_->children()) ch->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> c);
    void RefreshSubtree();
    void OnParentChanged(bool wasRoot);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Set as soon as an undelayed Destroy is queued, and it hides the object from scene searches.
    bool destroyPending_ = false;
    // Set only when teardown begins; from then on further destroy requests for the object are
    // ignored.
    bool tearingDown_ = false;
    // Not owning: points at the first entry of components_.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// Defined here because Component.h only declares SceneObject, and these bodies need the full
// class.
template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return object_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}

}  // namespace platform
