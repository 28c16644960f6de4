/*
 * Runs the life of scene objects from creation through the frame phases to teardown. Components
 * that should wake during a build wait in deferred_, and behaviours that become live wait in
 * startQueue_ for their Start. Destroy only queues a request, which RunEndOfFrame carries out
 * through TearDown. The behaviour lists hold plain pointers, so teardown overwrites them with null
 * and running loops keep their positions; Compact drops the nulls from behaviours_ later.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/time/Time.h"

namespace platform {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    tearingDownScene_ = true;
    // Roots in creation order; each takes its subtree with it.
    while (!objects_.empty()) {
        // The front object may have been reparented under a later one, so climb to its root first.
        SceneObject* root = objects_.front().get();
        while (root->transform().parent()) root = &root->transform().parent()->gameObject();
        TearDown(root);
    }
    // Systems go last, so an OnDestroy called above can still reach them.
    systems_.clear();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    // The object is held by pointer, so this reference stays valid when objects_ grows.
    SceneObject& o = *objects_.back();
    if (parent) o.transform().SetParent(parent, false);
    return o;
}

SceneObject* Scene::Find(const std::string& nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash == std::string::npos) {
        for (auto& o : objects_)
            if (o->name() == nameOrPath && !o->destroyPending_ && o->activeInHierarchy()) return o.get();
        return nullptr;
    }
    // "A/B/C" splits into root name "A" and child path "B/C". If several roots are named "A", the
    // search moves on until one yields an active object.
    std::string rootName = nameOrPath.substr(0, slash);
    for (auto& o : objects_) {
        if (o->transform().parent() || o->name() != rootName) continue;
        Transform* t = o->transform().Find(std::string_view(nameOrPath).substr(slash + 1));
        if (t && t->gameObject().activeInHierarchy() && !t->gameObject().destroyPending_) return &t->gameObject();
    }
    return nullptr;
}

SceneObject* Scene::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->tag() == tag && !o->destroyPending_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->tag() == tag && !o->destroyPending_ && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> Scene::rootObjects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->transform().parent()) out.push_back(o.get());
    return out;
}

// Counts roots only: for a root, its child and a second root, the second root has index 1. A child
// object gives -1.
int Scene::RootIndexOf(const SceneObject& obj) const {
    int i = 0;
    for (auto& o : objects_) {
        if (o->transform().parent()) continue;
        if (o.get() == &obj) return i;
        ++i;
    }
    return -1;
}

void Scene::Register(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) behaviours_.push_back(b);
}

// Stored as a weak Ref, so a component destroyed before the build closes is skipped.
void Scene::Defer(Component* c) { deferred_.emplace_back(c); }

void Scene::EndBuild() {
    // Closing an inner build only lowers the depth, 2 to 1. The step from 1 to 0 continues, and
    // building() is then false, so RefreshLive no longer defers.
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    // Index loop: Awake may create more objects.
    for (size_t i = 0; i < deferred_.size(); ++i)
        if (Component* c = deferred_[i].get()) c->RefreshLive();
    deferred_.clear();
}

void Scene::QueueStart(Behaviour* b) {
    // Keeps a behaviour from being queued twice, and from starting again when it is re-enabled
    // later.
    if (b->started_ || b->startQueued_) return;
    b->startQueued_ = true;
    startQueue_.push_back(b);
}

void Scene::AddSystem(std::unique_ptr<SceneSystem> s) {
    systems_.push_back(std::move(s));
    // Lower order runs first; systems of equal order keep the order they were added in.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

void Scene::RunInputStep() {
    // A step may add a system through System<T>(), which can reallocate systems_, hence the index.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->InputStep();
}

void Scene::RunStarts() {
    // The size is read on every pass, so behaviours queued by a Start run in this same call.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i];
        if (!b) continue;
        // Cleared before the live check, so that a skipped behaviour can be queued again by its
        // next enable.
        b->startQueued_ = false;
        // A behaviour disabled before its first frame starts when it is next enabled.
        if (b->started_ || !b->live_) continue;
        // Set before the call, so a Start that toggles its own enabled flag does not queue itself
        // again.
        b->started_ = true;
        b->Start();
    }
    startQueue_.clear();
}

void Scene::RunFixedStep(float dt) {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        // A behaviour added during this loop has not started yet, so it is passed over until
        // RunStarts has reached it.
        if (b && b->live_ && b->started_) b->FixedUpdate();
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(dt);
}

void Scene::RunUpdate() {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->live_ && b->started_) b->Update();
    }
}

void Scene::RunAnimationPass(float dt) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AnimationPass(dt);
}

void Scene::RunLateUpdate(float dt) {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->live_ && b->started_) b->LateUpdate();
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateFrame(dt);
}

void Scene::Destroy(SceneObject* o, float delay) {
    if (!o || o->tearingDown_) return;
    // Hides the object from the Find methods at once, though it lives until the end of the frame.
    // With a positive delay it stays findable.
    if (delay <= 0) o->destroyPending_ = true;
    // The last field stores the due time, not the wait: at time 10 a delay of 2 stores 12.
    // Negative delays count as 0.
    pending_.push_back({Ref<SceneObject>(o), {}, Time::time() + std::max(0.0f, delay)});
}

void Scene::Destroy(Component* c, float delay) {
    if (!c || c->destroyed_) return;
    // An object cannot exist without its transform, so destroying the transform destroys the
    // object.
    if (auto* t = dynamic_cast<Transform*>(c)) {
        Destroy(&t->gameObject(), delay);
        return;
    }
    if (delay <= 0) c->destroyPending_ = true;
    pending_.push_back({{}, Ref<Component>(c), Time::time() + std::max(0.0f, delay)});
}

void Scene::RunEndOfFrame(float) {
    float now = Time::time();
    std::vector<PendingDestroy> keep;
    // Index loop: OnDestroy may queue more destruction for this same frame.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied, because teardown may append to pending_ and move its storage.
        PendingDestroy p = pending_[i];
        if (p.delay > now + 1e-6f) {
            keep.push_back(p);
            continue;
        }
        // Both handles read null when the target has already gone, for example after a second
        // request for the same object.
        if (SceneObject* o = p.object.get())
            TearDown(o);
        else if (Component* c = p.component.get())
            DestroyImmediate(c);
    }
    pending_ = std::move(keep);
    Compact();
}

void Scene::DestroyImmediate(SceneObject* o) {
    if (o) TearDown(o);
}

void Scene::DestroyImmediate(Component* c) {
    if (!c || c->destroyed_) return;
    if (auto* t = dynamic_cast<Transform*>(c)) {
        TearDown(&t->gameObject());
        return;
    }
    TearDownComponent(c);
    auto& list = c->object_->components_;
    // Looked up only after the hooks have run, since they may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Scene::TearDownComponent(Component* c) {
    if (c->destroyed_) return;
    if (c->live_) {
        // Cleared before the hook, so disabling the component inside OnDisable does not fire it
        // again.
        c->live_ = false;
        c->OnDisable();
    }
    // A component that never woke gets no OnDestroy.
    if (c->awake_) c->OnDestroy();
    c->destroyed_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        // Overwritten rather than erased, so a loop now walking the list by index neither skips
        // nor repeats a behaviour.
        std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
        std::replace(startQueue_.begin(), startQueue_.end(), b, static_cast<Behaviour*>(nullptr));
        needsCompact_ = true;
    }
}

void Scene::TearDown(SceneObject* o) {
    if (o->tearingDown_) return;
    // Set first: it stops nested calls for the same object and makes RefreshLive treat its
    // components as inactive.
    o->tearingDown_ = true;
    o->destroyPending_ = true;
    // Children go first, so a parent's OnDestroy sees its children already gone. A child already on
    // its way out (its own OnDestroy is destroying this object) cannot go first: it is let go of
    // and finishes as a root, else this loop would wait for it forever.
    const std::vector<Transform*>& children = o->transform().children();
    auto tearDownChildren = [&] {
        for (;;) {
            // Searched afresh each time, because tearing down a child changes this list.
            auto next = std::find_if(children.rbegin(), children.rend(),
                                     [](const Transform* t) { return !t->gameObject().tearingDown_; });
            if (next == children.rend()) break;
            TearDown(&(*next)->gameObject());
        }
    };
    tearDownChildren();
    // Runs from last to first and stops before index 0, the transform, which is still needed for
    // detaching. With three components it visits 2, then 1.
    for (size_t i = o->components_.size(); i-- > 1;) TearDownComponent(o->components_[i].get());
    // A child parented here by an OnDestroy above goes too, rather than keep a parent that is freed.
    tearDownChildren();
    while (!children.empty()) children.back()->DetachFromParent();
    o->transform().DetachFromParent();
    auto it = std::find_if(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; });
    // Frees the object, so `o` must not be used after this.
    if (it != objects_.end()) objects_.erase(it);
}

void Scene::Compact() {
    if (!needsCompact_) return;
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    needsCompact_ = false;
}

}  // namespace platform
