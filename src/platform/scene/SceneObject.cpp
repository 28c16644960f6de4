/*
 * Wires components and the transform into an object and passes activity changes down its subtree.
 * The static finders ask the active scene and return nothing when there is none.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->object_ = this;
    // The transform bypasses Attach and is marked awake and live by hand, so it gets no hooks. It
    // stays at index 0.
    t->awake_ = true;
    t->live_ = true;
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    // One inactive ancestor is enough to make the object inactive.
    for (const SceneObject* o = this; o;) {
        if (!o->activeSelf_) return false;
        Transform* p = o->transform_->parent();
        o = p ? &p->gameObject() : nullptr;
    }
    return true;
}

void SceneObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    RefreshSubtree();
}

void SceneObject::RefreshSubtree() {
    // Index loops: callbacks may add components or children.
    for (size_t i = 1; i < components_.size(); ++i) components_[i]->RefreshLive();
    for (size_t i = 0; i < transform_->children().size(); ++i)
        transform_->children()[i]->gameObject().RefreshSubtree();
}

void SceneObject::OnParentChanged(bool) { RefreshSubtree(); }

void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner must be set and the component stored before RefreshLive, which reads the object
    // and may call Awake at once.
    raw->object_ = this;
    components_.push_back(std::move(c));
    scene_->Register(raw);
    raw->RefreshLive();
}

SceneObject* SceneObject::Find(const std::string& nameOrPath) {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->Find(nameOrPath) : nullptr;
}

SceneObject* SceneObject::FindWithTag(const std::string& tag) {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->FindWithTag(tag) : nullptr;
}

std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(const std::string& tag) {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->FindGameObjectsWithTag(tag) : std::vector<SceneObject*>{};
}

}  // namespace platform
