/*
 * Answers ray, sweep and overlap questions about the physics world. The public calls first bring
 * the world up to date through PrepareQuery, then fill a callback with a QueryFilter, let Bullet
 * find candidates and turn the surviving hits into results. Rays use their own callback over the
 * broadphase with exact tests for simple shapes, while sweeps and overlaps go through Bullet's
 * world tests. Hits are kept as fractions of the cast's length and become distances at the end.
 * Cast serves the wheels and skips the preparation.
 */
#include <algorithm>
#include <cmath>

#include "platform/physics/RayShapes.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/internal/PhysicsWorldImpl.h"
#include "platform/scene/SceneObject.h"

// Rays, sweeps and overlaps against the world, and the wheels' ground rays.

namespace platform {

namespace {

// What a query accepts: layer mask, trigger mode, an object to skip (a wheel's own body).
struct QueryFilter {
    uint32_t mask = 0xffffffffu;
    bool triggers = true;
    const btCollisionObject* exclude = nullptr;
    // Wheels test the layer matrix against their own layer instead of a mask.
    int matrixLayer = -1;

    // Coarse test on a whole object; Slot then decides per collider. If a body's layerBits are
    // 0b1001 and the mask is 0b1000, the body passes here, yet its collider on layer 0 is still
    // refused by Slot.
    bool Object(const btCollisionObject* o) const {
        if (o == exclude) return false;
        if (o->getUserIndex() == kUserCollider) {
            auto* s = static_cast<ColliderSlot*>(o->getUserPointer());
            // A trigger of the excluded body has a collision object of its own, so comparing the
            // object pointer alone would miss it.
            if (exclude && s->body && s->body->body.get() == exclude) return false;
            return Slot(s);
        }
        if (o->getUserIndex() == kUserBody) {
            auto* b = static_cast<BodySlot*>(o->getUserPointer());
            return (b->layerBits & EffectiveMask()) != 0;
        }
        return false;
    }
    bool Slot(const ColliderSlot* s) const {
        // A null slot means the lookup found no collider, and wheel colliders cannot be hit by
        // queries.
        if (!s || s->wheel) return false;
        if (s->trigger && !triggers) return false;
        return (EffectiveMask() >> s->layer) & 1u;
    }
    uint32_t EffectiveMask() const {
        return matrixLayer >= 0 ? Physics::GetLayerCollisionMask(matrixLayer) & mask : mask;
    }
};

struct QueryHit {
    ColliderSlot* slot = nullptr;
    float fraction = 1;
    Vector3 point, normal;
};

// Closest hit of a ray on one shape, for meshes and hulls (Bullet's own ray test).
struct SingleRay : btCollisionWorld::RayResultCallback {
    // Starts beyond the valid range of 0 to 1, so a value of at most 1 afterwards proves that
    // something was hit.
    float fraction = 2;
    btVector3 normal;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction < fraction) {
            fraction = r.m_hitFraction;
            normal = normalInWorldSpace
                         ? r.m_hitNormalLocal
                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // Lowering Bullet's own limit lets it discard triangles farther away than this one.
            m_closestHitFraction = fraction;
        }
        return m_closestHitFraction;
    }
};

struct RayCallback {
    QueryFilter filter;
    bool all = false;
    Vector3 from, to;
    QueryHit best;
    std::vector<QueryHit> hits;
    float closest = 1;

    void Add(ColliderSlot* s, float fraction, const btVector3& normal) {
        // A fraction of 0 or less means the ray starts on or inside the shape, which does not
        // count as a hit. For the closest hit, the strict comparison below keeps the first of two
        // equal ones.
        if (!filter.Slot(s) || fraction <= 0 || fraction > 1) return;
        QueryHit h;
        h.slot = s;
        h.fraction = fraction;
        h.normal = V(normal).normalized();
        h.point = Vector3::LerpUnclamped(from, to, fraction);
        if (all) {
            hits.push_back(h);
        } else if (!best.slot || fraction < best.fraction) {
            best = h;
            closest = fraction;
        }
    }

    // One shape of an object at its world pose.
    void Shape(ColliderSlot* s, const btCollisionObject* o, const btCollisionShape* shape,
               const btTransform& pose) {
        if (!filter.Slot(s)) return;
        btTransform inv = pose.inverse();
        // The ray is moved into the shape's space with its direction left unnormalised, so t stays
        // a fraction of the whole ray: a hit 5 units along a ray of length 20 gives 0.25. The pose
        // holds no scale, so the normal needs just a rotation on the way back.
        Vector3 lo = V(inv * Bt(from)), ld = V(inv.getBasis() * (Bt(to) - Bt(from)));
        float t = 0;
        Vector3 n;
        bool hit = false;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                // Bullet stores a box's extents with the margin taken off, so the full size has to
                // be asked for.
                hit = RayBox(lo, ld, V(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()), t,
                             n);
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                hit = RaySphere(lo, ld, static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                auto* c = static_cast<const btCapsuleShape*>(shape);
                hit = RayCapsule(lo, ld, c->getRadius(), c->getHalfHeight(), c->getUpAxis(), t, n);
                break;
            }
            default: {
                SingleRay one;
                // A ray has no orientation, so both ends use the identity rotation. Bullet reports
                // the hit through SingleRay, whose normal is already in world space, hence the
                // direct Add and early return.
                btTransform a(btQuaternion::getIdentity(), Bt(from)), b(btQuaternion::getIdentity(), Bt(to));
                btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(o), shape, pose, one);
                if (one.fraction <= 1) Add(s, one.fraction, one.normal);
                return;
            }
        }
        if (hit) Add(s, t, pose.getBasis() * Bt(n));
    }

    void Object(const btCollisionObject* o) {
        if (!filter.Object(o)) return;
        if (o->getUserIndex() == kUserCollider) {
            Shape(static_cast<ColliderSlot*>(o->getUserPointer()), o, o->getCollisionShape(),
                  o->getWorldTransform());
            return;
        }
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return;
        auto* compound = static_cast<const btCompoundShape*>(shape);
        // Each compound child is tested at its own world pose, and its index leads back to the
        // collider it came from.
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            Shape(SlotOfObject(o, i), o, compound->getChildShape(i),
                  o->getWorldTransform() * compound->getChildTransform(i));
    }
};

// Walks the broadphase along the ray and tests each object it meets.
struct BroadRay : btBroadphaseRayCallback {
    RayCallback& ray;
    explicit BroadRay(RayCallback& r) : ray(r) {
        btVector3 d = Bt(r.to) - Bt(r.from);
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a huge inverse instead of a division by
            // zero. The inverses come from the full, unnormalised ray, which is why the limit
            // below is 1 rather than a length.
            m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1.0f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = 1;  // the ray runs from + t * (to - from), t in [0, 1]
    }
    bool process(const btBroadphaseProxy* proxy) override {
        // The walk is not shortened after a hit, and objects arrive in tree order rather than by
        // distance, so RayCallback::Add has to do the comparing.
        ray.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    QueryHit best;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex; -1 stands for a
        // hit without such information.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderSlot* s = SlotOfObject(r.m_hitCollisionObject, child);
        // Shapes already overlapping at the start are not reported.
        if (!filter.Slot(s) || r.m_hitFraction <= 0) return m_closestHitFraction;
        // Refused hits return the old limit, so they do not cut the sweep short for shapes behind
        // them.
        if (best.slot && r.m_hitFraction >= best.fraction) return m_closestHitFraction;
        best.slot = s;
        best.fraction = r.m_hitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        best.normal = V(n).normalized();
        // Despite its name, Bullet's m_hitPointLocal is in world space for convex sweeps, so it
        // needs no transform.
        best.point = V(r.m_hitPointLocal);
        m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe = nullptr;
    std::vector<ColliderSlot*> found;
    bool stopAtFirst = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (stopAtFirst && !found.empty()) return false;
        return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points where shapes are merely close, so pairs with a gap above 1e-4
        // are ignored.
        if (cp.getDistance() > 1e-4f) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        ColliderSlot* s = SlotOfWrapper(other);
        // One collider can produce several contact points but is listed once.
        if (filter.Slot(s) && std::find(found.begin(), found.end(), s) == found.end()) found.push_back(s);
        return 0;
    }
};
// BroadRay reads from and to in its constructor, so both must be set before this call.
void RunRay(PhysicsWorld::Impl& w, RayCallback& cb) {
    BroadRay walk(cb);
    w.broadphase.rayTest(Bt(cb.from), Bt(cb.to), walk);
}

// A null hit means the caller wants a plain yes or no. maxDistance must be the length the cast was
// built with: fraction 0.25 of 20 gives distance 5.
void FillHit(const QueryHit& h, float maxDistance, RaycastHit* hit) {
    if (!hit) return;
    hit->point = h.point;
    hit->normal = h.normal;
    hit->distance = h.fraction * maxDistance;
    hit->collider = h.slot->c;
    hit->rigidbody = h.slot->body ? h.slot->body->rb : nullptr;
}

bool Sweep(PhysicsWorld::Impl& w, const btConvexShape& shape, const Vector3& center, const Quaternion& rot,
           const Vector3& direction, RaycastHit* hit, float maxDistance, uint32_t mask,
           QueryTriggerInteraction q) {
    w.PrepareQuery();
    Vector3 d = direction.normalized();
    // The cap keeps the end point finite even for an infinite maxDistance. Writing the test as
    // !(maxDistance > 0) also rejects NaN, which would pass a check for <= 0.
    maxDistance = std::min(maxDistance, Physics::MaxQueryDistance);
    if (d.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    SweepCallback cb;
    cb.filter.mask = mask;
    cb.filter.triggers = Physics::HitsTriggers(q);
    btTransform from(Bt(rot), Bt(center)), to(Bt(rot), Bt(center + d * maxDistance));
    w.world.convexSweepTest(&shape, from, to, cb);
    if (!cb.best.slot) return false;
    FillHit(cb.best, maxDistance, hit);
    return true;
}

}  // namespace

// SyncPoses flushes by itself. With automatic syncing off, changes already pending still go in,
// but transforms moved since the last sync stay unseen by the query.
void PhysicsWorld::Impl::PrepareQuery() {
    if (Physics::autoSyncTransforms)
        SyncPoses();
    else
        Flush();
}

// Ground ray for one wheel, run against the world as it stands. castExclude has to be set by the
// caller, as Wheels does around Solve. dir must have unit length for out.distance to be true:
// fraction 0.6 of length 0.5 gives 0.3.
bool PhysicsWorld::Impl::Cast(const WheelCollider& wheel, const Vector3& origin, const Vector3& dir,
                              float length, WheelGroundHit& out) {
    RayCallback cb;
    cb.filter.triggers = false;
    cb.filter.exclude = castExclude;
    cb.filter.matrixLayer = wheel.gameObject().layer();
    cb.from = origin;
    cb.to = origin + dir * length;
    RunRay(*this, cb);
    if (!cb.best.slot) return false;
    out.point = cb.best.point;
    out.normal = cb.best.normal;
    out.distance = cb.best.fraction * length;
    out.collider = cb.best.slot->c;
    out.groundVelocity = Vector3::zero();
    out.groundBody = nullptr;
    // Moving ground passes on its velocity at the contact point, spin included. A kinematic body
    // does so too but is not offered as groundBody, since forces cannot push it.
    if (BodySlot* gb = cb.best.slot->body; gb && gb->inWorld) {
        btVector3 rel = Bt(out.point) - gb->body->getWorldTransform().getOrigin();
        out.groundVelocity = V(gb->body->getVelocityInLocalPoint(rel));
        if (!gb->kinematic) out.groundBody = gb->body.get();
    }
    return true;
}

// Reports the closest hit. A zero direction or a distance that is not positive gives false and
// leaves hit untouched.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, uint32_t layerMask, QueryTriggerInteraction q) {
    impl_->PrepareQuery();
    Vector3 d = direction.normalized();
    maxDistance = std::min(maxDistance, Physics::MaxQueryDistance);
    if (d.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    RayCallback cb;
    cb.filter.mask = layerMask;
    cb.filter.triggers = Physics::HitsTriggers(q);
    cb.from = origin;
    cb.to = origin + d * maxDistance;
    RunRay(*impl_, cb);
    if (!cb.best.slot) return false;
    FillHit(cb.best, maxDistance, hit);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggerInteraction q) {
    impl_->PrepareQuery();
    std::vector<RaycastHit> out;
    Vector3 d = direction.normalized();
    maxDistance = std::min(maxDistance, Physics::MaxQueryDistance);
    if (d.sqrMagnitude() == 0 || !(maxDistance > 0)) return out;
    RayCallback cb;
    cb.all = true;
    cb.filter.mask = layerMask;
    cb.filter.triggers = Physics::HitsTriggers(q);
    cb.from = origin;
    cb.to = origin + d * maxDistance;
    RunRay(*impl_, cb);
    // Hits arrive in broadphase order, so they are sorted by distance. Each shape adds at most one
    // entry, as even a mesh reports just its nearest triangle.
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const QueryHit& a, const QueryHit& b) { return a.fraction < b.fraction; });
    for (const QueryHit& h : cb.hits) {
        RaycastHit r;
        FillHit(h, maxDistance, &r);
        out.push_back(r);
    }
    return out;
}

// From (0,0,0) to (3,4,0) this casts over a distance of 5, with Raycast normalising the direction.
// Equal end points give length 0 and therefore no hit.
bool PhysicsWorld::Linecast(const Vector3& start, const Vector3& end, RaycastHit* hit, uint32_t layerMask,
                            QueryTriggerInteraction q) {
    Vector3 d = end - start;
    return Raycast(start, d, hit, d.magnitude(), layerMask, q);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction q) {
    btSphereShape shape(std::max(1e-4f, radius));
    return Sweep(*impl_, shape, origin, Quaternion::identity(), direction, hit, maxDistance, layerMask, q);
}

bool PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                           RaycastHit* hit, const Quaternion& orientation, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction q) {
    Vector3 he = Vector3::Max(halfExtents, Vector3(1e-4f, 1e-4f, 1e-4f));
    btBoxShape shape(Bt(he));
    // Bullet's default margin of 0.04 could exceed a thin box. Half extents of 1 get margin 0.01,
    // while a smallest half extent of 0.01 gets 0.005.
    shape.setMargin(std::min(0.01f, 0.5f * std::min({he.x, he.y, he.z})));
    return Sweep(*impl_, shape, center, orientation, direction, hit, maxDistance, layerMask, q);
}

bool PhysicsWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                               const Vector3& direction, RaycastHit* hit, float maxDistance,
                               uint32_t layerMask, QueryTriggerInteraction q) {
    Vector3 axis = point2 - point1;
    float len = axis.magnitude();
    // Bullet's capsule stands along y, and its height is the distance between the end spheres'
    // centres. Points (0,0,0) and (0,2,0) with radius 0.5 give height 2, 3 from tip to tip,
    // centred at (0,1,0). Coinciding points have no axis to turn to, so the rotation stays
    // identity.
    Quaternion rot =
        len > 1e-6f ? Quaternion::FromToRotation(Vector3::up(), axis / len) : Quaternion::identity();
    btCapsuleShape shape(std::max(1e-4f, radius), len);
    return Sweep(*impl_, shape, (point1 + point2) * 0.5f, rot, direction, hit, maxDistance, layerMask, q);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction q) {
    impl_->PrepareQuery();
    btSphereShape shape(std::max(1e-4f, radius));
    // The probe is a temporary object that is not added to the world, so it can live on the stack
    // with its shape.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(position)));
    OverlapCallback cb;
    cb.filter.mask = layerMask;
    cb.filter.triggers = Physics::HitsTriggers(q);
    cb.probe = &probe;
    impl_->world.contactTest(&probe, cb);
    // Sorting by id makes the result independent of the order in which Bullet finds the contacts.
    std::sort(cb.found.begin(), cb.found.end(), [](auto* a, auto* b) { return a->id < b->id; });
    std::vector<Collider*> out;
    out.reserve(cb.found.size());
    for (ColliderSlot* s : cb.found) out.push_back(s->c);
    return out;
}

// Collects and sorts the full overlap list just to see whether it is empty, so it costs as much as
// OverlapSphere.
bool PhysicsWorld::CheckSphere(const Vector3& position, float radius, uint32_t layerMask,
                               QueryTriggerInteraction q) {
    return !OverlapSphere(position, radius, layerMask, q).empty();
}

}  // namespace platform
