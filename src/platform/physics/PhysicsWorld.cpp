/*
 * Keeps a slot for each registered collider and body and forwards the public calls to Impl, which
 * owns the slots and the Bullet world. Registering or changing something mostly just sets flags;
 * Flush later finds the body each flagged collider belongs to, builds the static objects and
 * rebuilds the affected bodies. Slots, components and Bullet objects point at each other without
 * ownership, so removal has to unlink them in order: out of the world first, then out of the
 * lists, and the slot destroyed last.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/PhysicsWorldImpl.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

// The world itself: Bullet's objects, registration of colliders and bodies, the pending
// changes applied before a step or a query, and the order of a fixed step. Shapes, pose
// sync, contacts and queries live in files of their own.

namespace platform {

PhysicsWorld::Impl::Impl(Scene& s) : scene(s) {
    // Bullet's contact callbacks are process-wide globals, so a static local installs them once,
    // however many worlds are created.
    static bool installed = InstallContactCallbacks();
    (void)installed;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Bullet then refreshes bounds just for active objects, so a sleeping or static object that is
    // moved needs its bounds updated explicitly.
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_numIterations = 10;
    gravity = Physics::gravity();
    world.setGravity(Bt(gravity));
    matrixVersion = Physics::layerMatrixVersion();
}

// Takes everything out while the slots still exist, because the world holds raw pointers to their
// objects. A non-null broadphase handle tells that an object is in the world.
PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies)
        if (b->inWorld) world.removeRigidBody(b->body.get());
    for (ColliderSlot* s : order)
        if (s->object && s->object->getBroadphaseHandle()) world.removeCollisionObject(s->object.get());
}

// ---- registration -------------------------------------------------------------

ColliderSlot* PhysicsWorld::Impl::AddCollider(Collider* c) {
    auto s = std::make_unique<ColliderSlot>();
    s->c = c;
    // Colliders and bodies draw from one counter, so ids rise in order of registration.
    s->id = nextId++;
    s->wheel = c->kind() == ColliderKind::Wheel;
    s->layer = c->gameObject().layer();
    // The slot lives on the heap, so this pointer stays valid when the vector grows.
    ColliderSlot* raw = s.get();
    slots.push_back(std::move(s));
    order.push_back(raw);
    pending = true;
    return raw;
}

void PhysicsWorld::Impl::RemoveCollider(ColliderSlot* s) {
    Detach(*s);
    order.erase(std::find(order.begin(), order.end(), s));
    // Destroys the slot, so this comes after the world, the body's lists and order have let go of
    // it.
    slots.erase(std::find_if(slots.begin(), slots.end(), [s](auto& p) { return p.get() == s; }));
}

BodySlot* PhysicsWorld::Impl::AddBody(RigidBody* rb) {
    auto b = std::make_unique<BodySlot>();
    b->rb = rb;
    b->id = nextId++;
    BodySlot* raw = b.get();
    bodies.push_back(std::move(b));
    pending = true;
    return raw;
}

// Takes the body out of the world, frees its colliders and then destroys the slot. The colliders
// stay registered and get a new place at the next Flush.
void PhysicsWorld::Impl::RemoveBody(BodySlot* b) {
    if (b->inWorld) world.removeRigidBody(b->body.get());
    b->inWorld = false;
    // Its colliders fall back to a body further up, or become static.
    auto orphan = [this](ColliderSlot* s) {
        if (s->object && s->object->getBroadphaseHandle()) world.removeCollisionObject(s->object.get());
        s->object.reset();
        s->body = nullptr;
        s->c->body_ = nullptr;
        s->child = -1;
        // Dirty as well as resolve, since a mesh that was a hull on this body may need a triangle
        // tree as a static collider.
        s->dirty = s->resolve = true;
    };
    for (ColliderSlot* s : b->solids) orphan(s);
    for (ColliderSlot* s : b->triggers) orphan(s);
    for (ColliderSlot* s : b->wheels) orphan(s);
    if (b->compound)
        while (b->compound->getNumChildShapes() > 0) b->compound->removeChildShapeByIndex(0);
    bodies.erase(std::find_if(bodies.begin(), bodies.end(), [b](auto& p) { return p.get() == b; }));
    pending = true;
}

// Takes a collider out of wherever it is in the simulation.
void PhysicsWorld::Impl::Detach(ColliderSlot& s) {
    if (s.object && s.object->getBroadphaseHandle()) world.removeCollisionObject(s.object.get());
    s.object.reset();
    if (BodySlot* b = s.body) {
        auto drop = [&s](std::vector<ColliderSlot*>& v) {
            auto it = std::find(v.begin(), v.end(), &s);
            if (it != v.end()) v.erase(it);
        };
        drop(b->triggers);
        drop(b->wheels);
        auto it = std::find(b->solids.begin(), b->solids.end(), &s);
        if (it != b->solids.end()) {
            // The compound refers to the shape: take the body out until it is rebuilt.
            if (b->inWorld) world.removeRigidBody(b->body.get());
            b->inWorld = false;
            if (b->compound)
                while (b->compound->getNumChildShapes() > 0) b->compound->removeChildShapeByIndex(0);
            b->solids.erase(it);
        }
        b->rebuild = true;
        pending = true;
    }
    s.body = nullptr;
    s.child = -1;
}

BodySlot* PhysicsWorld::Impl::ResolveBody(Collider* c) {
    // Without a RigidBody on the object or above it, or with one that isn't registered, the result
    // is null and the collider counts as static.
    RigidBody* rb = c->GetComponentInParent<RigidBody>();
    return rb ? rb->slot_ : nullptr;
}

void PhysicsWorld::Impl::InsertById(std::vector<ColliderSlot*>& v, ColliderSlot* s) {
    // Keeps the list sorted by id, so the order of compound children doesn't depend on when
    // colliders were attached. Into ids 2, 5, 9 a 7 goes before the 9.
    v.insert(std::upper_bound(v.begin(), v.end(), s, [](auto* a, auto* b) { return a->id < b->id; }), s);
}

// ---- pending changes ----------------------------------------------------------

void PhysicsWorld::Impl::Flush() {
    if (!pending) return;
    // Cleared before the work, so a change flagged while flushing is kept for the next call.
    pending = false;
    for (auto& b : bodies) {
        if (!b->resolveSubtree) continue;
        b->resolveSubtree = false;
        for (Collider* c : b->rb->gameObject().GetComponentsInChildren<Collider>())
            if (c->slot_) c->slot_->resolve = true;
    }
    std::vector<ColliderSlot*> statics;  // made after the loop, in this order
    for (size_t i = 0; i < order.size(); ++i) {
        ColliderSlot& s = *order[i];
        if (!s.resolve && !s.dirty) continue;
        BodySlot* nb = s.resolve ? ResolveBody(s.c) : s.body;
        s.resolve = false;
        bool trig = s.c->isTrigger();
        // Nothing to do if body, shape and trigger state are the same and the collider already has
        // a place. A static one without an object still goes on.
        if (nb == s.body && !s.dirty && trig == s.trigger && (s.object || s.body || s.wheel)) continue;
        // Marks the former body for rebuild; the new one is marked below, so a move between bodies
        // rebuilds both.
        Detach(s);
        s.dirty = true;
        s.trigger = trig;
        s.layer = s.c->gameObject().layer();
        s.body = nb;
        s.c->body_ = nb ? nb->rb : nullptr;
        if (!nb) {
            if (!s.wheel) statics.push_back(&s);
            continue;
        }
        InsertById(s.wheel ? nb->wheels : (trig ? nb->triggers : nb->solids), &s);
        nb->rebuild = true;
    }
    // Shapes may be built on several threads, but the world is changed only by the loop after it,
    // in registration order.
    BuildStaticShapes(statics);
    for (ColliderSlot* s : statics) MakeStatic(*s);
    for (auto& b : bodies)
        if (b->rebuild || (b->rb->dirty_ & (RigidBody::DirtyMass | RigidBody::DirtyKind))) RebuildBody(*b);
}

// ---- the step ---------------------------------------------------------------------

void PhysicsWorld::Impl::Step(float dt) {
    if (dt <= 0) return;
    CheckGlobals();
    SyncPoses();
    ApplyDynamics(dt);
    Wheels(dt);
    // Zero substeps makes Bullet advance by exactly dt in one step, with no time carried over or
    // interpolated.
    world.stepSimulation(dt, 0, dt);
    ++steps;
    SyncOut();
    Contacts();
}

// ---- PhysicsWorld -----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

// Runs before impl_ is destroyed, so the slot lists are still valid here. With world_ and slot_
// null, later remove and change calls from components return early.
PhysicsWorld::~PhysicsWorld() {
    // Components outliving the world (never in a normal teardown) must not call back.
    for (ColliderSlot* s : impl_->order) {
        s->c->world_ = nullptr;
        s->c->slot_ = nullptr;
    }
    for (auto& b : impl_->bodies) {
        b->rb->world_ = nullptr;
        b->rb->slot_ = nullptr;
    }
}

void PhysicsWorld::FixedStep(float dt) { impl_->Step(dt); }

void PhysicsWorld::SyncTransforms() { impl_->SyncPoses(); }

int PhysicsWorld::bodyCount() const {
    impl_->Flush();
    int n = 0;
    for (auto& b : impl_->bodies) n += b->inWorld ? 1 : 0;
    return n;
}

int PhysicsWorld::collisionObjectCount() const {
    impl_->Flush();
    return impl_->world.getNumCollisionObjects();
}

int64_t PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->world_) return;
    c->world_ = this;
    c->slot_ = impl_->AddCollider(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (c->world_ != this || c->slot_->removing) return;
    ColliderSlot* s = c->slot_;
    // Set before SendExits, so a nested removal of the same collider from there returns at once.
    // The collider's links stay intact until the exits are sent.
    s->removing = true;
    impl_->SendExits(s);
    c->world_ = nullptr;
    c->slot_ = nullptr;
    impl_->RemoveCollider(s);
    c->body_ = nullptr;
}

// Only sets flags, so several changes before the next Flush cost one rebuild.
void PhysicsWorld::ColliderChanged(Collider* c) {
    if (!c->slot_) return;
    c->slot_->dirty = true;
    if (c->slot_->body) c->slot_->body->rebuild = true;
    impl_->pending = true;
}

void PhysicsWorld::AddBody(RigidBody* rb) {
    if (rb->world_) return;
    rb->world_ = this;
    rb->slot_ = impl_->AddBody(rb);
}

void PhysicsWorld::RemoveBody(RigidBody* rb) {
    if (rb->world_ != this) return;
    BodySlot* b = rb->slot_;
    // The component is unlinked first, because the call below destroys the slot.
    rb->world_ = nullptr;
    rb->slot_ = nullptr;
    impl_->RemoveBody(b);
}

void PhysicsWorld::BodyChanged(RigidBody* rb) {
    // These are the dirty bits that Flush acts on; other bits don't trigger a rebuild there.
    if (rb->dirty_ & (RigidBody::DirtyMass | RigidBody::DirtyKind)) impl_->pending = true;
}
}  // namespace platform
