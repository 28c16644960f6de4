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
    if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1, kTwoSided);
    else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0, kTwoSided);
    ColliderSlot* a = SlotOfWrapper(w0);
    ColliderSlot* b = SlotOfWrapper(w1);
    static const PhysicMaterial kDefault;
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
    auto* a = static_cast<ColliderSlot*>(s0->getUserPointer());
    auto* b = static_cast<ColliderSlot*>(s1->getUserPointer());
    return !a || !b || LayersCollide(a->layer, b->layer);
}

uint64_t Key(const ColliderSlot* a, const ColliderSlot* b) {
    uint64_t x = std::min(a->id, b->id), y = std::max(a->id, b->id);
    return (x << 32) | y;
}

Vector3 PointVelocity(const ColliderSlot* s, const Vector3& p) {
    const BodySlot* b = s->body;
    if (!b || !b->inWorld || b->kinematic)
        return b && b->inWorld ? V(b->body->getLinearVelocity()) : Vector3::zero();
    return b->preV + Vector3::Cross(b->preW, p - b->preCom);
}

bool IsTriggerObject(const btCollisionObject* o) {
    return o->getUserIndex() == kUserCollider && static_cast<ColliderSlot*>(o->getUserPointer())->trigger;
}

bool Sleeping(const ColliderSlot* s) {
    const BodySlot* b = s->body;
    return b && b->inWorld && !b->kinematic && !b->body->isActive();
}

bool Receives(const SceneObject& o) { return o.activeInHierarchy() && !o.destroyPending(); }

// Behaviours of the collider's object, and of its body's object when that is another.
void Targets(Collider& c, std::vector<Ref<Behaviour>>& out) {
    out.clear();
    SceneObject& own = c.gameObject();
    if (Receives(own))
        for (Behaviour* b : own.GetComponents<Behaviour>()) out.emplace_back(b);
    RigidBody* rb = c.attachedRigidbody();
    if (rb && &rb->gameObject() != &own && Receives(rb->gameObject()))
        for (Behaviour* b : rb->gameObject().GetComponents<Behaviour>()) out.emplace_back(b);
}

Collision MakeCollision(Collider& self, Collider& other, const Pair& p, bool selfIsA, ContactPhase phase) {
    Collision c;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.gameObject();
    c.transform = &c.gameObject->transform();
    c.thisCollider = &self;
    if (phase == ContactPhase::Exit) return c;
    c.impulse = selfIsA ? p.impulseOnA : -p.impulseOnA;
    c.relativeVelocity = selfIsA ? p.velB - p.velA : p.velA - p.velB;
    c.contacts.reserve(p.points.size());
    for (const PairPoint& pt : p.points)
        c.contacts.push_back({pt.point, selfIsA ? pt.normal : -pt.normal, &self, &other, pt.separation});
    return c;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!Known(o0) || !Known(o1)) return true;  // query probes
    BodySlot* b0 = BodyOfObject(o0);
    BodySlot* b1 = BodyOfObject(o1);
    if (b0 && b0 == b1) return false;
    bool t0 =
        o0->getUserIndex() == kUserCollider && static_cast<ColliderSlot*>(o0->getUserPointer())->trigger;
    bool t1 =
        o1->getUserIndex() == kUserCollider && static_cast<ColliderSlot*>(o1->getUserPointer())->trigger;
    if (t0 || t1) {
        if (!b0 && !b1) return false;
    } else {
        bool d0 = o0->getUserIndex() == kUserBody && !b0->kinematic;
        bool d1 = o1->getUserIndex() == kUserBody && !b1->kinematic;
        if (!d0 && !d1) return false;
    }
    uint32_t l0, m0, l1, m1;
    Bits(o0, l0, m0);
    Bits(o1, l1, m1);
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
    gContactAddedCallback = &CombineMaterials;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    return true;
}

void PhysicsWorld::Impl::Contacts() {
    std::vector<Pair> cur;
    std::unordered_map<uint64_t, size_t> index;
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
            if (p.getDistance() > (trig ? 0.0f : kContactSlop)) continue;
            ColliderSlot* s0 = SlotOfObject(o0, p.m_index0);
            ColliderSlot* s1 = SlotOfObject(o1, p.m_index1);
            if (!s0 || !s1 || s0 == s1) continue;
            uint64_t key = Key(s0, s1);
            auto [it, fresh] = index.try_emplace(key, cur.size());
            if (fresh) {
                Pair pr;
                pr.key = key;
                pr.a = s0->id < s1->id ? s0 : s1;
                pr.b = s0->id < s1->id ? s1 : s0;
                pr.trigger = trig;
                cur.push_back(std::move(pr));
            }
            Pair& pr = cur[it->second];
            if (trig) continue;
            bool aIs0 = pr.a == s0;
            Vector3 normal = V(p.m_normalWorldOnB);  // from body 1 towards body 0
            if (!aIs0) normal = -normal;
            Vector3 point = (V(p.getPositionWorldOnA()) + V(p.getPositionWorldOnB())) * 0.5f;
            if (pr.points.empty()) {
                pr.velA = PointVelocity(pr.a, point);
                pr.velB = PointVelocity(pr.b, point);
            }
            pr.points.push_back({point, normal, p.getDistance()});
            Vector3 imp = V(p.m_normalWorldOnB) * p.getAppliedImpulse();
            pr.impulseOnA += aIs0 ? imp : -imp;
        }
    }
    std::sort(cur.begin(), cur.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });

    std::vector<ContactEvent> events;
    std::vector<Pair> next;
    size_t i = 0, j = 0;
    auto ev = [&events](ContactPhase ph, const Pair& p) {
        events.push_back({ph, p.trigger, Ref<Collider>(p.a->c), Ref<Collider>(p.b->c), p});
    };
    while (i < pairs.size() || j < cur.size()) {
        if (j >= cur.size() || (i < pairs.size() && pairs[i].key < cur[j].key)) {
            // Gone: unless a sleeping body just stopped being tested.
            if (Sleeping(pairs[i].a) || Sleeping(pairs[i].b))
                next.push_back(pairs[i]);
            else
                ev(ContactPhase::Exit, pairs[i]);
            ++i;
        } else if (i >= pairs.size() || cur[j].key < pairs[i].key) {
            ev(ContactPhase::Enter, cur[j]);
            next.push_back(cur[j]);
            ++j;
        } else {
            if (pairs[i].trigger != cur[j].trigger) {
                ev(ContactPhase::Exit, pairs[i]);
                ev(ContactPhase::Enter, cur[j]);
            } else if (!Sleeping(cur[j].a) && !Sleeping(cur[j].b)) {
                // Sleeping bodies keep their contacts without stay calls.
                ev(ContactPhase::Stay, cur[j]);
            }
            next.push_back(cur[j]);
            ++i;
            ++j;
        }
    }
    pairs = std::move(next);
    Dispatch(events);
}

// Exits for every pair of a collider that leaves the simulation, sent at once while
// the collider is still alive.
void PhysicsWorld::Impl::SendExits(ColliderSlot* s) {
    std::vector<ContactEvent> events;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->a == s || it->b == s) {
            events.push_back(
                {ContactPhase::Exit, it->trigger, Ref<Collider>(it->a->c), Ref<Collider>(it->b->c), *it});
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    if (!scene.unloading()) Dispatch(events);
}

void PhysicsWorld::Impl::Dispatch(const std::vector<ContactEvent>& events) {
    if (events.empty()) return;
    ++dispatchDepth;
    std::vector<Ref<Behaviour>> targets;
    for (const ContactEvent& e : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? e.a.get() : e.b.get();
            Collider* other = side == 0 ? e.b.get() : e.a.get();
            if (!self || !other) break;
            // A collider that left the simulation during an earlier callback already
            // sent its exits.
            if (e.phase != ContactPhase::Exit && (!self->world_ || !other->world_)) break;
            Targets(*self, targets);
            if (e.trigger) {
                for (auto& t : targets) {
                    Behaviour* b = t.get();
                    if (!b || !e.a || !e.b) continue;
                    if (e.phase == ContactPhase::Enter)
                        b->OnTriggerEnter(*other);
                    else if (e.phase == ContactPhase::Stay)
                        b->OnTriggerStay(*other);
                    else
                        b->OnTriggerExit(*other);
                }
            } else if (!targets.empty()) {
                Collision c = MakeCollision(*self, *other, e.data, side == 0, e.phase);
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
