/*
 * Decides which pairs Bullet may test, mixes their materials as contact points are added, and
 * turns manifolds into enter, stay and exit calls. PairFilter works on whole objects and
 * ChildPairAllowed on the children of compounds. After a step, Contacts gathers the touching
 * points, groups them into pairs sorted by key and merges these with the pairs it kept from
 * before; Dispatch delivers the resulting events to both sides. SendExits edits the same kept list
 * when a collider leaves, possibly from inside a callback, so that list has to be current before
 * any callback runs.
 */
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <unordered_map>

#include "platform/physics/Collision.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/PhysicsWorldImpl.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

// Which pairs touch, the materials of a contact, and the enter, stay and exit calls of
// collisions and triggers after each step.

namespace platform {

namespace {

// Friction and bounciness of a contact from the two colliders' materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                      const btCollisionObjectWrapper* w1, int part1, int index1) {
    // A contact on a triangle mesh's inner edge takes the normal of the face it slides on.
    // Meshes are solid from either side, whichever way their triangles are wound.
    constexpr int kTwoSided = BT_TRIANGLE_CONVEX_DOUBLE_SIDED | BT_TRIANGLE_CONCAVE_DOUBLE_SIDED;
    // The Bullet helper takes the triangle side as its first wrapper, with that side's part and
    // index, hence the swapped arguments between the two branches.
    if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1, kTwoSided);
    else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0, kTwoSided);
    ColliderSlot* a = SlotOfWrapper(w0);
    ColliderSlot* b = SlotOfWrapper(w1);
    static const PhysicMaterial kDefault;
    // A missing slot or a null material falls back to the default values. Default friction 0.6
    // against a material with 0.2, both on Average, gives 0.4.
    const PhysicMaterial& ma = a && a->c->sharedMaterial() ? *a->c->sharedMaterial() : kDefault;
    const PhysicMaterial& mb = b && b->c->sharedMaterial() ? *b->c->sharedMaterial() : kDefault;
    cp.m_combinedFriction = PhysicMaterial::Combine(ma.dynamicFriction, ma.frictionCombine,
                                                    mb.dynamicFriction, mb.frictionCombine);
    cp.m_combinedRestitution =
        PhysicMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
    return true;
}

// Children of compound bodies keep their own layers.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    // The slot is read from the child shape itself, since the collision object stands for the
    // whole compound. A shape without a slot is let through.
    auto* a = static_cast<ColliderSlot*>(s0->getUserPointer());
    auto* b = static_cast<ColliderSlot*>(s1->getUserPointer());
    return !a || !b || LayersCollide(a->layer, b->layer);
}

uint64_t Key(const ColliderSlot* a, const ColliderSlot* b) {
    // Ordering the ids makes the key the same whichever way round Bullet reports the pair: ids 7
    // and 3 both ways give 3 in the high half and 7 in the low. Ids must fit in 32 bits for keys
    // to stay unique.
    uint64_t x = std::min(a->id, b->id), y = std::max(a->id, b->id);
    return (x << 32) | y;
}

Vector3 PointVelocity(const ColliderSlot* s, const Vector3& p) {
    const BodySlot* b = s->body;
    if (!b || !b->inWorld || b->kinematic)
        return b && b->inWorld ? V(b->body->getLinearVelocity()) : Vector3::zero();
    // Uses the velocities stored in preV and preW, because the body's current ones already contain
    // the response to this contact. The spin adds w x r: preW (0, 0, 2) with p one metre along x
    // from preCom adds (0, 2, 0).
    return b->preV + Vector3::Cross(b->preW, p - b->preCom);
}

bool IsTriggerObject(const btCollisionObject* o) {
    // The user index is tested first because it tells what the user pointer points to; for a body
    // it is a BodySlot, and the cast would be wrong.
    return o->getUserIndex() == kUserCollider && static_cast<ColliderSlot*>(o->getUserPointer())->trigger;
}

bool Sleeping(const ColliderSlot* s) {
    const BodySlot* b = s->body;
    // Static and kinematic colliders never count as sleeping, so a pair is held only on account of
    // a dynamic body.
    return b && b->inWorld && !b->kinematic && !b->body->isActive();
}

bool Receives(const SceneObject& o) { return o.activeInHierarchy() && !o.destroyPending(); }

// Behaviours of the collider's object, and of its body's object when that is another.
void Targets(Collider& c, std::vector<Ref<Behaviour>>& out) {
    out.clear();
    SceneObject& own = c.gameObject();
    auto add = [&out](Behaviour* b) { out.emplace_back(b); };
    if (Receives(own)) own.ForEachComponent<Behaviour>(add);
    RigidBody* rb = c.attachedRigidbody();
    // The body's object is added only when it differs from the collider's own, otherwise its
    // behaviours would be called twice for one event.
    if (rb && &rb->gameObject() != &own && Receives(rb->gameObject())) rb->gameObject().ForEachComponent<Behaviour>(add);
}

// Fills `c` (its contact list's storage reused) for `self`; `p` is null for an exit.
void MakeCollision(Collision& c, Collider& self, Collider& other, const Pair* p, bool selfIsA, ContactPhase phase) {
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.gameObject();
    c.transform = &c.gameObject->transform();
    c.thisCollider = &self;
    c.impulse = c.relativeVelocity = Vector3::zero();
    c.contacts.clear();
    if (phase == ContactPhase::Exit || !p) return;
    // The pair is stored from a's point of view, so b's side gets everything negated. With velA
    // (0, -3, 0) and velB zero, a sees a relative velocity of (0, 3, 0) and b sees (0, -3, 0).
    c.impulse = selfIsA ? p->impulseOnA : -p->impulseOnA;
    c.relativeVelocity = selfIsA ? p->velB - p->velA : p->velA - p->velB;
    for (const PairPoint& pt : p->points)
        c.contacts.push_back({pt.point, selfIsA ? pt.normal : -pt.normal, &self, &other, pt.separation});
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!Known(o0) || !Known(o1)) return true;  // query probes
    BodySlot* b0 = BodyOfObject(o0);
    BodySlot* b1 = BodyOfObject(o1);
    // Parts of one body never collide with each other, and a trigger on a body does not report
    // that body.
    if (b0 && b0 == b1) return false;
    bool t0 =
        o0->getUserIndex() == kUserCollider && static_cast<ColliderSlot*>(o0->getUserPointer())->trigger;
    bool t1 =
        o1->getUserIndex() == kUserCollider && static_cast<ColliderSlot*>(o1->getUserPointer())->trigger;
    if (t0 || t1) {
        // A trigger pair needs a body on at least one side, and a kinematic one is enough.
        if (!b0 && !b1) return false;
    } else {
        bool d0 = o0->getUserIndex() == kUserBody && !b0->kinematic;
        bool d1 = o1->getUserIndex() == kUserBody && !b1->kinematic;
        // A solid pair needs at least one dynamic body, as two static or kinematic objects cannot
        // push each other.
        if (!d0 && !d1) return false;
    }
    uint32_t l0, m0, l1, m1;
    Bits(o0, l0, m0);
    Bits(o1, l1, m1);
    // Each side has to accept the other's layers. For a body this is a coarse test on its combined
    // bits; ChildPairAllowed then checks the layers of the individual children.
    return (l0 & m1) && (l1 & m0);
}

void PairFilter::Bits(const btCollisionObject* o, uint32_t& layers, uint32_t& mask) {
    if (o->getUserIndex() == kUserBody) {
        auto* b = static_cast<BodySlot*>(o->getUserPointer());
        layers = b->layerBits;
        mask = b->collideMask;
    } else {
        auto* s = static_cast<ColliderSlot*>(o->getUserPointer());
        layers = 1u << s->layer;
        mask = Physics::GetLayerCollisionMask(s->layer);
    }
}

bool InstallContactCallbacks() {
    // These are global hooks in Bullet, shared by every world in the process. Bullet calls the
    // contact-added hook only for objects flagged for custom material callbacks.
    gContactAddedCallback = &CombineMaterials;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    return true;
}

// Runs in three stages: collect the points, group them by pair, then compare with the previous
// pairs to produce events. Slots in the kept pairs are dereferenced here, so a slot has to go
// through SendExits before it is released.
void PhysicsWorld::Impl::Contacts() {
    // Every contact point that counts, then grouped by pair in the manifolds' order.
    raw.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!Known(o0) || !Known(o1)) continue;
        bool trig = IsTriggerObject(o0) || IsTriggerObject(o1);
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // Manifolds also hold points whose shapes are still apart. Triggers count only from
            // actual touch, while solid contacts get kContactSlop of tolerance.
            if (p.getDistance() > (trig ? 0.0f : kContactSlop)) continue;
            // The point's index picks the child collider within a compound, so one manifold
            // between two bodies can feed several pairs.
            ColliderSlot* s0 = SlotOfObject(o0, p.m_index0);
            ColliderSlot* s1 = SlotOfObject(o1, p.m_index1);
            if (!s0 || !s1 || s0 == s1) continue;
            RawPoint r{Key(s0, s1), static_cast<uint32_t>(raw.size()), s0, s1, trig, {}, {}};
            if (!trig) {
                r.point.normal = V(p.m_normalWorldOnB);  // from body 1 towards body 0
                r.point.point = (V(p.getPositionWorldOnA()) + V(p.getPositionWorldOnB())) * 0.5f;
                r.point.separation = p.getDistance();
                // The normal points towards body 0, so the impulse along it is the push on body 0.
                // Friction impulses are not part of this value.
                r.impulseOn0 = V(p.m_normalWorldOnB) * p.getAppliedImpulse();
            }
            raw.push_back(r);
        }
    }
    // std::sort is not stable, so the sequence number breaks ties and keeps a pair's points in
    // manifold order.
    std::sort(raw.begin(), raw.end(),
              [](const RawPoint& x, const RawPoint& y) { return x.key != y.key ? x.key < y.key : x.seq < y.seq; });
    curCount = 0;
    for (size_t r = 0; r < raw.size(); ++r) {
        const RawPoint& p = raw[r];
        if (r == 0 || raw[r - 1].key != p.key) {
            // Entries of cur are reused from step to step to keep their point storage. Only the
            // first curCount are valid; anything after them is left over from an earlier step.
            if (curCount == cur.size()) cur.emplace_back();
            Pair& pr = cur[curCount++];
            pr.key = p.key;
            // The collider with the lower id is always a, matching the key and independent of
            // Bullet's body order.
            pr.a = p.s0->id < p.s1->id ? p.s0 : p.s1;
            pr.b = p.s0->id < p.s1->id ? p.s1 : p.s0;
            pr.trigger = p.trigger;
            pr.points.clear();
            pr.impulseOnA = pr.velA = pr.velB = Vector3::zero();
        }
        Pair& pr = cur[curCount - 1];
        if (pr.trigger) continue;
        const bool aIs0 = pr.a == p.s0;
        const Vector3 normal = aIs0 ? p.point.normal : -p.point.normal;
        // Velocities are sampled once per pair, at its first point, while impulses are summed over
        // all points.
        if (pr.points.empty()) {
            pr.velA = PointVelocity(pr.a, p.point.point);
            pr.velB = PointVelocity(pr.b, p.point.point);
        }
        pr.points.push_back({p.point.point, normal, p.point.separation});
        pr.impulseOnA += aIs0 ? p.impulseOn0 : -p.impulseOn0;
    }

    events.clear();
    next.clear();
    size_t i = 0, j = 0;
    auto ev = [this](ContactPhase ph, const ContactPair& t, const Pair* data) {
        events.push_back({ph, t.trigger, Ref<Collider>(t.a->c), Ref<Collider>(t.b->c), data});
    };
    // Both lists are in key order, so one pass finds the differences. Kept keys 1 and 2 against
    // current keys 2 and 3 give an exit for 1, a stay for 2 and an enter for 3. Grouping is
    // finished by now, so the pointers into cur held by the events stay valid.
    while (i < pairs.size() || j < curCount) {
        if (j >= curCount || (i < pairs.size() && pairs[i].key < cur[j].key)) {
            // Gone: unless a sleeping body just stopped being tested.
            if (Sleeping(pairs[i].a) || Sleeping(pairs[i].b))
                next.push_back(pairs[i]);
            else
                ev(ContactPhase::Exit, pairs[i], nullptr);
            ++i;
        } else if (i >= pairs.size() || cur[j].key < pairs[i].key) {
            ev(ContactPhase::Enter, cur[j], &cur[j]);
            next.push_back(cur[j]);
            ++j;
        } else {
            // A collider that switched between trigger and solid while touching gets an exit of
            // the old sort and an enter of the new one, so every enter is matched by an exit of
            // its own sort.
            if (pairs[i].trigger != cur[j].trigger) {
                ev(ContactPhase::Exit, pairs[i], nullptr);
                ev(ContactPhase::Enter, cur[j], &cur[j]);
            } else if (!Sleeping(cur[j].a) && !Sleeping(cur[j].b)) {
                // Sleeping bodies keep their contacts without stay calls.
                ev(ContactPhase::Stay, cur[j], &cur[j]);
            }
            next.push_back(cur[j]);
            ++i;
            ++j;
        }
    }
    // Swapped in before any callback runs: a callback that removes a collider reaches SendExits,
    // which must find and erase its pairs in the new list.
    pairs.swap(next);
    Dispatch(events);
}

// Exits for every pair of a collider that leaves the simulation, sent at once while
// the collider is still alive.
void PhysicsWorld::Impl::SendExits(ColliderSlot* s) {
    // Events are gathered and the pairs erased before anything is sent, as callbacks may remove
    // further colliders and change the list. Erasing keeps the key order that the merge relies on.
    std::vector<ContactEvent> exits;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->a == s || it->b == s) {
            exits.push_back({ContactPhase::Exit, it->trigger, Ref<Collider>(it->a->c), Ref<Collider>(it->b->c), nullptr});
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    // While the scene unloads the pairs are still dropped, but no behaviour is called.
    if (!scene.unloading()) Dispatch(exits);
}

void PhysicsWorld::Impl::Dispatch(const std::vector<ContactEvent>& events) {
    if (events.empty()) return;
    ++dispatchDepth;
    // A callback that removes a collider dispatches its exits from inside this loop: only
    // the outermost dispatch uses the kept scratch.
    std::vector<Ref<Behaviour>> nestedTargets;
    Collision nestedCollision;
    const bool outer = dispatchDepth == 1;
    std::vector<Ref<Behaviour>>& targets = outer ? this->targets : nestedTargets;
    Collision& c = outer ? collision : nestedCollision;
    for (const ContactEvent& e : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? e.a.get() : e.b.get();
            Collider* other = side == 0 ? e.b.get() : e.a.get();
            // The references are read again for each side, because callbacks of the first side may
            // have destroyed either collider.
            if (!self || !other) break;
            // A collider that left the simulation during an earlier callback already
            // sent its exits.
            if (e.phase != ContactPhase::Exit && (!self->world_ || !other->world_)) break;
            // The targets are collected before the first call, so components added or removed by a
            // callback do not disturb the loop.
            Targets(*self, targets);
            if (e.trigger) {
                for (auto& t : targets) {
                    Behaviour* b = t.get();
                    // Checked before every call, since the previous behaviour may have destroyed
                    // this one or either collider, and other is a plain pointer.
                    if (!b || !e.a || !e.b) continue;
                    if (e.phase == ContactPhase::Enter)
                        b->OnTriggerEnter(*other);
                    else if (e.phase == ContactPhase::Stay)
                        b->OnTriggerStay(*other);
                    else
                        b->OnTriggerExit(*other);
                }
            } else if (!targets.empty()) {
                // Filled once per side and handed to all of its targets, then overwritten for the
                // next side or event.
                MakeCollision(c, *self, *other, e.data, side == 0, e.phase);
                for (auto& t : targets) {
                    Behaviour* b = t.get();
                    if (!b || !e.a || !e.b) continue;
                    if (e.phase == ContactPhase::Enter)
                        b->OnCollisionEnter(c);
                    else if (e.phase == ContactPhase::Stay)
                        b->OnCollisionStay(c);
                    else
                        b->OnCollisionExit(c);
                }
            }
        }
    }
    --dispatchDepth;
}

}  // namespace platform
