#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelSolver.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Scene.h"

namespace platform {

struct BodySlot;

// One live collider in the simulation.
struct ColliderSlot {
    Collider* c = nullptr;
    uint32_t id = 0;
    BodySlot* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<float> meshVerts;
    std::vector<int> meshIndices;
    // Static colliders and triggers are objects of their own; solid body colliders are
    // children of the body's compound shape.
    std::unique_ptr<btCollisionObject> object;
    int child = -1;
    Vector3 localPos;  // pose in the body object's frame
    Quaternion localRot;
    btTransform triggerLocal;  // trigger pose in the body's (centre of mass) frame
    uint64_t stamp = 0;
    int layer = 0;
    bool trigger = false;
    bool wheel = false;
    bool dirty = true;    // shape to rebuild
    bool resolve = true;  // owning body to look up
    bool hull = false;
    bool removing = false;
    Vector3 scale{1, 1, 1};
};

namespace {

constexpr int kUserCollider = 1;
constexpr int kUserBody = 2;
// Contact points further apart than this (metres) no longer count as touching.
constexpr float kContactSlop = 0.02f;
// Bullet's sleep thresholds (m/s, rad/s): low enough that a slowly rolling car keeps going.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Vector3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion Q(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

bool LayersCollide(int a, int b) { return (Physics::GetLayerCollisionMask(a) >> b) & 1u; }

bool SameLocal(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }

// Kinematic bodies read their pose for the step from here; Bullet derives their velocity.
struct KinematicMotion : btMotionState {
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = target; }
    void setWorldTransform(const btTransform&) override {}
};

}  // namespace

struct BodySlot {
    RigidBody* rb = nullptr;
    uint32_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    KinematicMotion motion;
    std::vector<ColliderSlot*> solids, triggers, wheels;
    uint64_t stamp = 0;
    Vector3 com;
    bool rebuild = true;
    bool resolveSubtree = true;
    bool inWorld = false;
    bool kinematic = false;
    bool writeBack = false;
    uint32_t layerBits = 0, collideMask = 0;
    Vector3 preV, preW, preCom;
};

namespace {

bool Known(const btCollisionObject* o) {
    return o->getUserIndex() == kUserCollider || o->getUserIndex() == kUserBody;
}

ColliderSlot* SlotOfObject(const btCollisionObject* o, int child) {
    if (o->getUserIndex() == kUserCollider) return static_cast<ColliderSlot*>(o->getUserPointer());
    if (o->getUserIndex() == kUserBody) {
        auto* b = static_cast<BodySlot*>(o->getUserPointer());
        if (child >= 0 && child < static_cast<int>(b->solids.size())) return b->solids[size_t(child)];
        if (b->solids.size() == 1) return b->solids[0];
    }
    return nullptr;
}

BodySlot* BodyOfObject(const btCollisionObject* o) {
    if (o->getUserIndex() == kUserBody) return static_cast<BodySlot*>(o->getUserPointer());
    if (o->getUserIndex() == kUserCollider) return static_cast<ColliderSlot*>(o->getUserPointer())->body;
    return nullptr;
}

ColliderSlot* SlotOfWrapper(const btCollisionObjectWrapper* w) {
    if (auto* s = static_cast<ColliderSlot*>(w->getCollisionShape()->getUserPointer())) return s;
    return SlotOfObject(w->getCollisionObject(), -1);
}

// Friction and bounciness of a contact from the two colliders' materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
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

// Which pairs the broadphase lets through: the layer matrix, never a body with itself,
// triggers only with something that has a body, solids only when one side is dynamic.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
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
    static void Bits(const btCollisionObject* o, uint32_t& layers, uint32_t& mask) {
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
};

bool InstallGlobalCallbacks() {
    gContactAddedCallback = &CombineMaterials;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    return true;
}

// What a query accepts: layer mask, trigger mode, an object to skip (a wheel's own body).
struct QueryFilter {
    uint32_t mask = 0xffffffffu;
    bool triggers = true;
    const btCollisionObject* exclude = nullptr;
    // Wheels test the layer matrix against their own layer instead of a mask.
    int matrixLayer = -1;

    bool Object(const btCollisionObject* o) const {
        if (o == exclude) return false;
        if (o->getUserIndex() == kUserCollider) {
            auto* s = static_cast<ColliderSlot*>(o->getUserPointer());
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
    float fraction = 2;
    btVector3 normal;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction < fraction) {
            fraction = r.m_hitFraction;
            normal = normalInWorldSpace
                         ? r.m_hitNormalLocal
                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            m_closestHitFraction = fraction;
        }
        return m_closestHitFraction;
    }
};

// Ray entering a convex primitive, in the primitive's frame: fraction along from->to and
// the outward normal. Bullet's general convex ray cast is centimetres off on large boxes,
// so boxes, spheres and capsules are intersected exactly here. A ray starting inside
// does not hit.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& he, float& t, btVector3& n) {
    float tmin = 0, tmax = 1;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -he[i] || o[i] > he[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t0 = (-he[i] - o[i]) * inv, t1 = (he[i] - o[i]) * inv;
        float s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > tmin) {
            tmin = t0;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t1);
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false;  // starts inside
    t = tmin;
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

bool RaySphere(const btVector3& o, const btVector3& d, float r, float& t, btVector3& n) {
    float a = d.length2(), b = o.dot(d), c = o.length2() - r * r;
    if (c <= 0 || a <= 0) return false;
    float disc = b * b - a * c;
    if (disc < 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return false;
    n = (o + d * t).normalized();
    return true;
}

bool RayCapsule(const btVector3& o, const btVector3& d, float r, float halfHeight, int up, float& t,
                btVector3& n) {
    // The side cylinder, then the two end spheres; the nearest entry wins.
    bool hit = false;
    float best = 2;
    btVector3 bestN;
    int a1 = (up + 1) % 3, a2 = (up + 2) % 3;
    float qa = d[a1] * d[a1] + d[a2] * d[a2];
    float qb = o[a1] * d[a1] + o[a2] * d[a2];
    float qc = o[a1] * o[a1] + o[a2] * o[a2] - r * r;
    if (qc <= 0 && std::fabs(o[up]) <= halfHeight) return false;  // inside the cylinder
    if (qa > 1e-12f && qc > 0) {
        float disc = qb * qb - qa * qc;
        if (disc >= 0) {
            float tc = (-qb - std::sqrt(disc)) / qa;
            float h = o[up] + d[up] * tc;
            if (tc >= 0 && tc <= 1 && std::fabs(h) <= halfHeight) {
                best = tc;
                bestN = o + d * tc;
                bestN[up] = 0;
                hit = true;
            }
        }
    }
    for (float sgn : {-1.0f, 1.0f}) {
        btVector3 c(0, 0, 0);
        c[up] = sgn * halfHeight;
        float ts;
        btVector3 ns;
        btVector3 rel = o - c;
        if (rel.length2() <= r * r) return false;  // inside an end sphere
        if (RaySphere(rel, d, r, ts, ns) && ts < best) {
            best = ts;
            bestN = ns;
            hit = true;
        }
    }
    if (!hit) return false;
    t = best;
    n = bestN.normalized();
    return true;
}

struct RayCallback {
    QueryFilter filter;
    bool all = false;
    Vector3 from, to;
    QueryHit best;
    std::vector<QueryHit> hits;
    float closest = 1;

    void Add(ColliderSlot* s, float fraction, const btVector3& normal) {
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
        btVector3 lo = inv * Bt(from), ld = inv.getBasis() * (Bt(to) - Bt(from));
        float t = 0;
        btVector3 n;
        bool hit = false;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                hit = RayBox(lo, ld, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n);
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
                btTransform a(btQuaternion::getIdentity(), Bt(from)), b(btQuaternion::getIdentity(), Bt(to));
                btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(o), shape, pose, one);
                if (one.fraction <= 1) Add(s, one.fraction, one.normal);
                return;
            }
        }
        if (hit) Add(s, t, pose.getBasis() * n);
    }

    void Object(const btCollisionObject* o) {
        if (!filter.Object(o)) return;
        if (o->getUserIndex() == kUserCollider) {
            Shape(static_cast<ColliderSlot*>(o->getUserPointer()), o, o->getCollisionShape(),
                  o->getWorldTransform());
            return;
        }
        auto* b = static_cast<BodySlot*>(o->getUserPointer());
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return;
        auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            Shape(SlotOfObject(o, i), o, compound->getChildShape(i),
                  o->getWorldTransform() * compound->getChildTransform(i));
        (void)b;
    }
};

// Walks the broadphase along the ray and tests each object it meets.
struct BroadRay : btBroadphaseRayCallback {
    RayCallback& ray;
    explicit BroadRay(RayCallback& r) : ray(r) {
        btVector3 d = Bt(r.to) - Bt(r.from);
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1.0f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = 1;  // the ray runs from + t * (to - from), t in [0, 1]
    }
    bool process(const btBroadphaseProxy* proxy) override {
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
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderSlot* s = SlotOfObject(r.m_hitCollisionObject, child);
        // Shapes already overlapping at the start are not reported.
        if (!filter.Slot(s) || r.m_hitFraction <= 0) return m_closestHitFraction;
        if (best.slot && r.m_hitFraction >= best.fraction) return m_closestHitFraction;
        best.slot = s;
        best.fraction = r.m_hitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        best.normal = V(n).normalized();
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
        if (cp.getDistance() > 1e-4f) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        ColliderSlot* s = SlotOfWrapper(other);
        if (filter.Slot(s) && std::find(found.begin(), found.end(), s) == found.end()) found.push_back(s);
        return 0;
    }
};

struct PairPoint {
    Vector3 point, normal;  // normal towards side a
    float separation = 0;
};

// Two colliders touching in one step; a has the lower id.
struct Pair {
    uint64_t key = 0;
    ColliderSlot* a = nullptr;
    ColliderSlot* b = nullptr;
    bool trigger = false;
    std::vector<PairPoint> points;
    Vector3 impulseOnA;
    Vector3 velA, velB;
};

enum class Phase { Enter, Stay, Exit };

struct Event {
    Phase phase;
    bool trigger;
    Ref<Collider> a, b;
    Pair data;
};

uint64_t Key(const ColliderSlot* a, const ColliderSlot* b) {
    uint64_t x = std::min(a->id, b->id), y = std::max(a->id, b->id);
    return (x << 32) | y;
}

}  // namespace

struct PhysicsWorld::Impl : WheelGround {
    explicit Impl(Scene& s) : scene(s) {
        static bool installed = InstallGlobalCallbacks();
        (void)installed;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_numIterations = 10;
        gravity = Physics::gravity();
        world.setGravity(Bt(gravity));
        matrixVersion = Physics::layerMatrixVersion();
    }
    ~Impl() override {
        for (auto& b : bodies)
            if (b->inWorld) world.removeRigidBody(b->body.get());
        for (ColliderSlot* s : order)
            if (s->object && s->object->getBroadphaseHandle()) world.removeCollisionObject(s->object.get());
    }

    Scene& scene;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderSlot>> slots;  // registration order
    std::vector<ColliderSlot*> order;
    std::vector<std::unique_ptr<BodySlot>> bodies;  // registration order
    std::vector<Pair> pairs;                        // touching after the last step, by key
    bool pending = true;
    uint32_t nextId = 1;
    uint64_t matrixVersion = 0;
    Vector3 gravity;
    int64_t steps = 0;
    int dispatchDepth = 0;

    // ---- registration -------------------------------------------------------------

    ColliderSlot* AddCollider(Collider* c) {
        auto s = std::make_unique<ColliderSlot>();
        s->c = c;
        s->id = nextId++;
        s->wheel = c->kind() == ColliderKind::Wheel;
        s->layer = c->gameObject().layer();
        ColliderSlot* raw = s.get();
        slots.push_back(std::move(s));
        order.push_back(raw);
        pending = true;
        return raw;
    }

    void RemoveCollider(ColliderSlot* s) {
        Detach(*s);
        order.erase(std::find(order.begin(), order.end(), s));
        slots.erase(std::find_if(slots.begin(), slots.end(), [s](auto& p) { return p.get() == s; }));
    }

    BodySlot* AddBody(RigidBody* rb) {
        auto b = std::make_unique<BodySlot>();
        b->rb = rb;
        b->id = nextId++;
        BodySlot* raw = b.get();
        bodies.push_back(std::move(b));
        pending = true;
        return raw;
    }

    void RemoveBody(BodySlot* b) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->inWorld = false;
        // Its colliders fall back to a body further up, or become static.
        auto orphan = [this](ColliderSlot* s) {
            if (s->object && s->object->getBroadphaseHandle()) world.removeCollisionObject(s->object.get());
            s->object.reset();
            s->body = nullptr;
            s->c->body_ = nullptr;
            s->child = -1;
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
    void Detach(ColliderSlot& s) {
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

    BodySlot* ResolveBody(Collider* c) {
        RigidBody* rb = c->GetComponentInParent<RigidBody>();
        return rb ? rb->slot_ : nullptr;
    }

    static void InsertById(std::vector<ColliderSlot*>& v, ColliderSlot* s) {
        v.insert(std::upper_bound(v.begin(), v.end(), s, [](auto* a, auto* b) { return a->id < b->id; }), s);
    }

    // ---- shapes -------------------------------------------------------------------

    void BuildShape(ColliderSlot& s, bool onBody) {
        s.shape.reset();
        s.meshArray.reset();
        s.scale = s.c->transform().lossyScale();
        switch (s.c->kind()) {
            case ColliderKind::Box: {
                Vector3 he = Vector3::Max(s.c->ShapeHalfExtents(), Vector3(1e-4f, 1e-4f, 1e-4f));
                auto box = std::make_unique<btBoxShape>(Bt(he));
                // Bullet's margin lies inside the box; keep it small for thin boxes.
                box->setMargin(std::min(0.04f, 0.5f * std::min({he.x, he.y, he.z})));
                s.shape = std::move(box);
                break;
            }
            case ColliderKind::Sphere:
                s.shape = std::make_unique<btSphereShape>(
                    std::max(1e-4f, static_cast<SphereCollider*>(s.c)->scaledRadius()));
                break;
            case ColliderKind::Capsule: {
                auto* cap = static_cast<CapsuleCollider*>(s.c);
                float r = std::max(1e-4f, cap->scaledRadius()), h = 2.0f * cap->scaledHalfSegment();
                if (cap->direction() == 0)
                    s.shape = std::make_unique<btCapsuleShapeX>(r, h);
                else if (cap->direction() == 2)
                    s.shape = std::make_unique<btCapsuleShapeZ>(r, h);
                else
                    s.shape = std::make_unique<btCapsuleShape>(r, h);
                break;
            }
            case ColliderKind::Mesh:
                BuildMesh(s, onBody);
                break;
            case ColliderKind::Wheel:
                break;
        }
        if (s.shape) s.shape->setUserPointer(&s);
        s.dirty = false;
    }

    void BuildMesh(ColliderSlot& s, bool onBody) {
        auto* m = static_cast<MeshCollider*>(s.c);
        if (m->vertices().empty() || m->indices().empty()) return;
        s.hull = onBody || m->convex();
        if (s.hull) {
            btConvexHullShape full;
            for (const Vector3& v : m->vertices()) full.addPoint(Bt(Vector3::Scale(v, s.scale)), false);
            full.recalcLocalAabb();
            auto hull = std::make_unique<btConvexHullShape>();
            if (m->vertices().size() > 100) {
                // Big meshes: a reduced hull keeps contact generation cheap.
                btShapeHull reduce(&full);
                reduce.buildHull(full.getMargin());
                for (int i = 0; i < reduce.numVertices(); ++i)
                    hull->addPoint(reduce.getVertexPointer()[i], false);
            } else {
                for (int i = 0; i < full.getNumPoints(); ++i)
                    hull->addPoint(full.getUnscaledPoints()[i], false);
            }
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            s.shape = std::move(hull);
            return;
        }
        s.meshVerts.clear();
        for (const Vector3& v : m->vertices()) {
            Vector3 p = Vector3::Scale(v, s.scale);
            s.meshVerts.insert(s.meshVerts.end(), {p.x, p.y, p.z});
        }
        s.meshIndices.assign(m->indices().begin(), m->indices().end());
        btIndexedMesh im;
        im.m_numTriangles = static_cast<int>(s.meshIndices.size() / 3);
        im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.meshIndices.data());
        im.m_triangleIndexStride = 3 * sizeof(int);
        im.m_numVertices = static_cast<int>(s.meshVerts.size() / 3);
        im.m_vertexBase = reinterpret_cast<const unsigned char*>(s.meshVerts.data());
        im.m_vertexStride = 3 * sizeof(float);
        s.meshArray = std::make_unique<btTriangleIndexVertexArray>();
        s.meshArray->addIndexedMesh(im, PHY_INTEGER);
        auto tri = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
        tri->setMargin(0.01f);
        s.shape = std::move(tri);
    }

    static btTransform ShapePose(const Collider& c) {
        return btTransform(Bt(c.shapeRotation()), Bt(c.shapePosition()));
    }

    void MakeStatic(ColliderSlot& s) {
        if (!s.shape || s.dirty) BuildShape(s, false);
        if (!s.shape) return;
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(s.shape.get());
        o->setWorldTransform(ShapePose(*s.c));
        int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        // As Bullet does for static bodies: no per-step bounds update, no narrowphase
        // against other sleeping things.
        o->setActivationState(ISLAND_SLEEPING);
        o->setUserPointer(&s);
        o->setUserIndex(kUserCollider);
        s.object = std::move(o);
        s.stamp = s.c->transform().changeStamp();
        world.addCollisionObject(s.object.get());
    }

    // ---- pending changes ----------------------------------------------------------

    void Flush() {
        if (!pending) return;
        pending = false;
        for (auto& b : bodies) {
            if (!b->resolveSubtree) continue;
            b->resolveSubtree = false;
            for (Collider* c : b->rb->gameObject().GetComponentsInChildren<Collider>())
                if (c->slot_) c->slot_->resolve = true;
        }
        for (size_t i = 0; i < order.size(); ++i) {
            ColliderSlot& s = *order[i];
            if (!s.resolve && !s.dirty) continue;
            BodySlot* nb = s.resolve ? ResolveBody(s.c) : s.body;
            s.resolve = false;
            bool trig = s.c->isTrigger();
            if (nb == s.body && !s.dirty && trig == s.trigger && (s.object || s.body || s.wheel)) continue;
            Detach(s);
            s.dirty = true;
            s.trigger = trig;
            s.layer = s.c->gameObject().layer();
            s.body = nb;
            s.c->body_ = nb ? nb->rb : nullptr;
            if (!nb) {
                if (!s.wheel) MakeStatic(s);
                continue;
            }
            InsertById(s.wheel ? nb->wheels : (trig ? nb->triggers : nb->solids), &s);
            nb->rebuild = true;
        }
        for (auto& b : bodies)
            if (b->rebuild || (b->rb->dirty_ & (RigidBody::DirtyMass | RigidBody::DirtyKind)))
                RebuildBody(*b);
    }

    // Compound shape, mass, inertia and flags of a body from its colliders.
    void RebuildBody(BodySlot& b) {
        if (b.inWorld) world.removeRigidBody(b.body.get());
        b.inWorld = false;
        RigidBody& rb = *b.rb;
        Transform& t = rb.transform();
        b.kinematic = rb.isKinematic_;
        Vector3 objPos = t.position();
        Quaternion objRot = t.rotation();
        Quaternion inv = Quaternion::Inverse(objRot);

        float totalVolume = 0;
        Vector3 centroid;
        for (ColliderSlot* s : b.solids) {
            if (!s->shape || s->dirty || (s->c->kind() == ColliderKind::Mesh && !s->hull))
                BuildShape(*s, true);
            s->localPos = inv * (s->c->shapePosition() - objPos);
            s->localRot = (inv * s->c->shapeRotation()).normalized();
            s->layer = s->c->gameObject().layer();
            float v = std::max(1e-9f, s->c->ShapeVolume());
            totalVolume += v;
            centroid += (s->localPos + s->localRot * s->c->ShapeBoxCenter()) * v;
        }
        if (!rb.customCenterOfMass_)
            rb.centerOfMass_ = totalVolume > 0 ? centroid / totalVolume : Vector3::zero();
        b.com = rb.centerOfMass_;

        // Inertia: each collider's own (rotated onto the body axes, off-diagonal terms
        // dropped) plus its offset from the centre of mass; mass split by volume.
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        Vector3 inertia;
        b.layerBits = b.collideMask = 0;
        for (size_t i = 0; i < b.solids.size(); ++i) {
            ColliderSlot* s = b.solids[i];
            if (!s->shape) continue;
            compound->addChildShape(btTransform(Bt(s->localRot), Bt(s->localPos - b.com)), s->shape.get());
            s->child = compound->getNumChildShapes() - 1;
            b.layerBits |= 1u << s->layer;
            b.collideMask |= Physics::GetLayerCollisionMask(s->layer);
            float m = rb.mass_ * std::max(1e-9f, s->c->ShapeVolume()) / totalVolume;
            btVector3 li;
            s->shape->calculateLocalInertia(m, li);
            btMatrix3x3 r(Bt(s->localRot));
            Vector3 d = s->localPos + s->localRot * s->c->ShapeBoxCenter() - b.com;
            for (int k = 0; k < 3; ++k) {
                float ik = 0;
                for (int j = 0; j < 3; ++j) ik += r[k][j] * r[k][j] * li[j];
                inertia[k] += ik + m * (d.sqrMagnitude() - d[k] * d[k]);
            }
        }
        // Children whose shape failed (empty meshes) are not in the compound.
        b.solids.erase(std::remove_if(b.solids.begin(), b.solids.end(), [](auto* s) { return !s->shape; }),
                       b.solids.end());
        if (compound->getNumChildShapes() == 0) inertia = Vector3::one() * (0.1f * rb.mass_);
        inertia = Vector3::Max(inertia, Vector3::one() * 1e-6f);
        rb.inertia_ = inertia;

        btCollisionShape* shape = compound->getNumChildShapes() > 0
                                      ? static_cast<btCollisionShape*>(compound.get())
                                      : static_cast<btCollisionShape*>(&b.empty);
        btTransform frame(Bt(objRot), Bt(objPos + objRot * b.com));
        if (!b.body) {
            btRigidBody::btRigidBodyConstructionInfo ci(rb.mass_, nullptr, shape, Bt(inertia));
            ci.m_friction = 0.6f;
            b.body = std::make_unique<btRigidBody>(ci);
        }
        btRigidBody& body = *b.body;
        body.setCollisionShape(shape);
        b.compound = std::move(compound);
        int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (b.kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMotionState(&b.motion);
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMotionState(nullptr);
            body.setMassProps(rb.mass_, Bt(inertia));
            if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        }
        body.setWorldTransform(frame);
        body.setInterpolationWorldTransform(frame);
        b.motion.target = frame;
        body.setDamping(0, 0);
        body.setSleepingThresholds(kSleepLinear, kSleepAngular);
        body.setUserPointer(&b);
        body.setUserIndex(kUserBody);
        ApplyGravityFlag(b);
        ApplyConstraints(b);
        ApplyCcd(b);
        if (!b.kinematic) {
            body.setLinearVelocity(Bt(rb.velocity_));
            body.setAngularVelocity(Bt(rb.angularVelocity_));
        }
        world.addRigidBody(&body);
        ApplyGravityFlag(b);
        b.inWorld = true;

        for (ColliderSlot* s : b.triggers) {
            if (!s->shape || s->dirty) BuildShape(*s, true);
            if (!s->shape) continue;
            s->layer = s->c->gameObject().layer();
            s->localPos = inv * (s->c->shapePosition() - objPos);
            s->localRot = (inv * s->c->shapeRotation()).normalized();
            s->triggerLocal = frame.inverse() * ShapePose(*s->c);
            if (!s->object) {
                auto o = std::make_unique<btCollisionObject>();
                o->setCollisionShape(s->shape.get());
                o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                     btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
                o->forceActivationState(DISABLE_DEACTIVATION);
                o->setUserPointer(s);
                o->setUserIndex(kUserCollider);
                s->object = std::move(o);
            }
            // Re-adding filters the trigger's pairs again (its layer may have changed).
            if (s->object->getBroadphaseHandle()) world.removeCollisionObject(s->object.get());
            s->object->setCollisionShape(s->shape.get());
            s->object->setWorldTransform(frame * s->triggerLocal);
            world.addCollisionObject(s->object.get());
        }
        b.stamp = t.changeStamp();
        for (ColliderSlot* s : b.solids) s->stamp = s->c->transform().changeStamp();
        for (ColliderSlot* s : b.triggers) s->stamp = s->c->transform().changeStamp();
        rb.dirty_ &= ~uint32_t(RigidBody::DirtyMass | RigidBody::DirtyKind | RigidBody::DirtyConstraints |
                               RigidBody::DirtyGravity | RigidBody::DirtyCcd);
        b.rebuild = false;
    }

    void ApplyGravityFlag(BodySlot& b) {
        btRigidBody& body = *b.body;
        if (b.rb->useGravity_) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(Bt(gravity));
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
    }

    // Position freezes act on world axes (Bullet's linear factor); rotation freezes on the
    // body's own axes, by giving those axes no inverse inertia.
    void ApplyConstraints(BodySlot& b) {
        btRigidBody& body = *b.body;
        uint32_t c = b.rb->constraints_;
        using RC = RigidbodyConstraints;
        body.setLinearFactor(btVector3(c & RC::FreezePositionX ? 0.f : 1.f,
                                       c & RC::FreezePositionY ? 0.f : 1.f,
                                       c & RC::FreezePositionZ ? 0.f : 1.f));
        if (b.kinematic) return;
        Vector3 in = b.rb->inertia_;
        btVector3 invI(c & RC::FreezeRotationX ? 0.f : 1.0f / in.x,
                       c & RC::FreezeRotationY ? 0.f : 1.0f / in.y,
                       c & RC::FreezeRotationZ ? 0.f : 1.0f / in.z);
        body.setInvInertiaDiagLocal(invI);
        body.updateInertiaTensor();
        bool allFrozen = (c & RC::FreezeRotation) == RC::FreezeRotation;
        body.setAngularFactor(allFrozen ? 0.f : 1.f);
        body.setAngularVelocity(FreezeAngular(b, body.getAngularVelocity()));
    }

    btVector3 FreezeAngular(const BodySlot& b, const btVector3& w) const {
        uint32_t c = b.rb->constraints_;
        using RC = RigidbodyConstraints;
        if (!(c & RC::FreezeRotation)) return w;
        const btMatrix3x3& basis = b.body->getWorldTransform().getBasis();
        btVector3 local = basis.transpose() * w;
        if (c & RC::FreezeRotationX) local.setX(0);
        if (c & RC::FreezeRotationY) local.setY(0);
        if (c & RC::FreezeRotationZ) local.setZ(0);
        return basis * local;
    }

    void ApplyCcd(BodySlot& b) {
        btRigidBody& body = *b.body;
        if (b.rb->ccdMode_ == CollisionDetectionMode::Discrete || !b.compound ||
            b.compound->getNumChildShapes() == 0) {
            body.setCcdMotionThreshold(0);
            return;
        }
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 he = (hi - lo) * 0.5f;
        float r = std::max(0.01f, std::min({he.x(), he.y(), he.z()}));
        body.setCcdMotionThreshold(r * 0.5f);
        body.setCcdSweptSphereRadius(r * 0.5f);
    }

    // ---- transforms in --------------------------------------------------------------

    void CheckGlobals() {
        Vector3 g = Physics::gravity();
        if (!(g.x == gravity.x && g.y == gravity.y && g.z == gravity.z)) {
            gravity = g;
            world.setGravity(Bt(g));
            for (auto& b : bodies)
                if (b->inWorld) {
                    ApplyGravityFlag(*b);
                    b->body->activate();
                }
        }
        if (Physics::layerMatrixVersion() != matrixVersion) {
            matrixVersion = Physics::layerMatrixVersion();
            for (auto& b : bodies) {
                if (!b->inWorld) continue;
                b->collideMask = 0;
                for (ColliderSlot* s : b->solids) b->collideMask |= Physics::GetLayerCollisionMask(s->layer);
                RefreshProxy(b->body.get());
            }
            for (ColliderSlot* s : order)
                if (s->object) RefreshProxy(s->object.get());
        }
    }

    void RefreshProxy(btCollisionObject* o) {
        if (!o->getBroadphaseHandle()) return;
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(),
                                                                              &dispatcher);
        world.refreshBroadphaseProxy(o);
        if (o->getUserIndex() == kUserBody) o->activate();
    }

    // True when a body child moved relative to the body, changed layer or scale.
    bool ChildChanged(BodySlot& b, ColliderSlot& s, const Vector3& objPos, const Quaternion& inv) {
        uint64_t st = s.c->transform().changeStamp();
        int layer = s.c->gameObject().layer();
        if (st == s.stamp && layer == s.layer) return false;
        s.stamp = st;
        if (layer != s.layer) return true;
        Vector3 lp = inv * (s.c->shapePosition() - objPos);
        Quaternion lr = inv * s.c->shapeRotation();
        if (!SameLocal(lp, s.localPos) || !(lr == s.localRot)) {
            // Moved within the body, or moved under another body.
            s.resolve = true;
            pending = true;
            return true;
        }
        Vector3 sc = s.c->transform().lossyScale();
        if (!SameLocal(sc, s.scale)) {
            s.dirty = true;
            return true;
        }
        (void)b;
        return false;
    }

    void SyncPoses() {
        Flush();
        for (auto& bp : bodies) {
            BodySlot& b = *bp;
            if (!b.inWorld) continue;
            RigidBody& rb = *b.rb;
            Transform& t = rb.transform();
            if (rb.dirty_ & (RigidBody::DirtyMass | RigidBody::DirtyKind)) RebuildBody(b);
            if (rb.dirty_ & RigidBody::DirtyConstraints) ApplyConstraints(b);
            if (rb.dirty_ & RigidBody::DirtyGravity) ApplyGravityFlag(b);
            if (rb.dirty_ & RigidBody::DirtyCcd) ApplyCcd(b);
            rb.dirty_ &=
                ~uint32_t(RigidBody::DirtyConstraints | RigidBody::DirtyGravity | RigidBody::DirtyCcd);
            Vector3 objPos = t.position();
            Quaternion objRot = t.rotation();
            Quaternion inv = Quaternion::Inverse(objRot);
            bool changed = false;
            for (ColliderSlot* s : b.solids) changed |= ChildChanged(b, *s, objPos, inv);
            for (ColliderSlot* s : b.triggers) changed |= ChildChanged(b, *s, objPos, inv);
            if (changed) {
                b.rebuild = true;
                pending = true;
                Flush();
                if (!b.inWorld) RebuildBody(b);
            }
            uint64_t st = t.changeStamp();
            if (st != b.stamp) {
                // Moved by game code: a teleport, also for kinematic bodies.
                b.stamp = st;
                btTransform frame(Bt(objRot), Bt(objPos + objRot * b.com));
                b.body->setWorldTransform(frame);
                b.body->setInterpolationWorldTransform(frame);
                b.motion.target = frame;
                if (!b.kinematic) b.body->activate();
                world.updateSingleAabb(b.body.get());
                MoveTriggers(b);
            }
            if (b.kinematic && (rb.hasMoveTarget_ || rb.hasRotateTarget_)) {
                Quaternion q = rb.hasRotateTarget_ ? rb.rotateTarget_ : objRot;
                Vector3 p = rb.hasMoveTarget_ ? rb.moveTarget_ : objPos;
                b.motion.target = btTransform(Bt(q), Bt(p + q * b.com));
                rb.hasMoveTarget_ = rb.hasRotateTarget_ = false;
                b.writeBack = true;
                // Bullet moves the body to its target before testing contacts.
                MoveTriggers(b, b.motion.target);
            } else if (b.kinematic && !b.writeBack) {
                b.motion.target = b.body->getWorldTransform();
            }
        }
        for (ColliderSlot* s : order) {
            if (!s->object || s->body) continue;
            uint64_t st = s->c->transform().changeStamp();
            int layer = s->c->gameObject().layer();
            if (layer != s->layer) {
                s->layer = layer;
                RefreshProxy(s->object.get());
            }
            if (st == s->stamp) continue;
            s->stamp = st;
            if (ResolveBody(s->c)) {
                s->resolve = true;
                pending = true;
                continue;
            }
            if (!SameLocal(s->c->transform().lossyScale(), s->scale)) {
                s->dirty = true;
                pending = true;
                continue;
            }
            s->object->setWorldTransform(ShapePose(*s->c));
            world.updateSingleAabb(s->object.get());
        }
        Flush();
    }

    void MoveTriggers(BodySlot& b) { MoveTriggers(b, b.body->getWorldTransform()); }
    void MoveTriggers(BodySlot& b, const btTransform& frame) {
        for (ColliderSlot* s : b.triggers) {
            if (!s->object) continue;
            s->object->setWorldTransform(frame * s->triggerLocal);
            world.updateSingleAabb(s->object.get());
        }
    }

    // Collected forces, drag and the angular speed limit, as the step begins.
    void ApplyDynamics(float dt) {
        for (auto& bp : bodies) {
            BodySlot& b = *bp;
            RigidBody& rb = *b.rb;
            auto clear = [&rb] {
                rb.force_ = rb.torque_ = rb.accel_ = rb.angularAccel_ = Vector3::zero();
                rb.impulse_ = rb.angularImpulse_ = rb.deltaV_ = rb.deltaW_ = Vector3::zero();
            };
            if (!b.inWorld || b.kinematic) {
                clear();
                rb.dirty_ &= ~uint32_t(RigidBody::DirtyVelocity | RigidBody::DirtyAngular |
                                       RigidBody::DirtyWake | RigidBody::DirtySleep);
                continue;
            }
            btRigidBody& body = *b.body;
            if (rb.dirty_ & RigidBody::DirtyVelocity) {
                body.setLinearVelocity(Bt(rb.velocity_));
                if (rb.velocity_.sqrMagnitude() > 0) body.activate(true);
            }
            if (rb.dirty_ & RigidBody::DirtyAngular) {
                body.setAngularVelocity(FreezeAngular(b, Bt(rb.angularVelocity_)));
                if (rb.angularVelocity_.sqrMagnitude() > 0) body.activate(true);
            }
            if (rb.dirty_ & RigidBody::DirtyWake) body.activate(true);
            if (rb.dirty_ & RigidBody::DirtySleep) {
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
                body.forceActivationState(ISLAND_SLEEPING);
            }
            rb.dirty_ &= ~uint32_t(RigidBody::DirtyVelocity | RigidBody::DirtyAngular | RigidBody::DirtyWake |
                                   RigidBody::DirtySleep);
            Vector3 lin = rb.force_ + rb.accel_ * rb.mass_;
            Vector3 dv = rb.impulse_ / rb.mass_ + rb.deltaV_;
            const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
            const btMatrix3x3& basis = body.getWorldTransform().getBasis();
            btVector3 inertiaLocal(rb.inertia_.x, rb.inertia_.y, rb.inertia_.z);
            btMatrix3x3 inertiaWorld = basis.scaled(inertiaLocal) * basis.transpose();
            btVector3 torque = Bt(rb.torque_) + inertiaWorld * Bt(rb.angularAccel_);
            btVector3 dw = invI * Bt(rb.angularImpulse_) + FreezeAngular(b, Bt(rb.deltaW_));
            bool any =
                lin.sqrMagnitude() > 0 || dv.sqrMagnitude() > 0 || torque.length2() > 0 || dw.length2() > 0;
            clear();
            if (any) {
                body.activate(true);
                body.applyCentralForce(Bt(lin));
                body.applyTorque(torque);
                body.setLinearVelocity(body.getLinearVelocity() + Bt(dv) * body.getLinearFactor());
                body.setAngularVelocity(body.getAngularVelocity() + dw * body.getAngularFactor());
            }
            if (!body.isActive()) {
                b.preV = b.preW = Vector3::zero();
                continue;
            }
            if (rb.drag_ > 0) body.setLinearVelocity(body.getLinearVelocity() / (1.0f + rb.drag_ * dt));
            if (rb.angularDrag_ > 0)
                body.setAngularVelocity(body.getAngularVelocity() / (1.0f + rb.angularDrag_ * dt));
            ClampAngular(b);
            b.preV = V(body.getLinearVelocity());
            b.preW = V(body.getAngularVelocity());
            b.preCom = V(body.getWorldTransform().getOrigin());
        }
    }

    void ClampAngular(BodySlot& b) {
        btVector3 w = b.body->getAngularVelocity();
        float max = b.rb->maxAngularVelocity_;
        float len = w.length();
        if (len > max) b.body->setAngularVelocity(len > 0 ? w * (max / len) : w);
    }

    // ---- wheels -----------------------------------------------------------------------

    const btCollisionObject* castExclude = nullptr;

    bool Cast(const WheelCollider& wheel, const Vector3& origin, const Vector3& dir, float length,
              WheelGroundHit& out) override {
        RayCallback cb;
        cb.filter.triggers = false;
        cb.filter.exclude = castExclude;
        cb.filter.matrixLayer = wheel.gameObject().layer();
        cb.from = origin;
        cb.to = origin + dir * length;
        RunRay(cb);
        if (!cb.best.slot) return false;
        out.point = cb.best.point;
        out.normal = cb.best.normal;
        out.distance = cb.best.fraction * length;
        out.collider = cb.best.slot->c;
        out.groundVelocity = Vector3::zero();
        out.groundBody = nullptr;
        if (BodySlot* gb = cb.best.slot->body; gb && gb->inWorld) {
            btVector3 rel = Bt(out.point) - gb->body->getWorldTransform().getOrigin();
            out.groundVelocity = V(gb->body->getVelocityInLocalPoint(rel));
            if (!gb->kinematic) out.groundBody = gb->body.get();
        }
        return true;
    }

    void Wheels(float dt) {
        std::vector<WheelCollider*> list;
        std::vector<WheelImpulse> impulses;
        for (auto& bp : bodies) {
            BodySlot& b = *bp;
            if (b.wheels.empty() || !b.inWorld || b.kinematic) continue;
            btRigidBody& body = *b.body;
            list.clear();
            bool driving = false;
            for (ColliderSlot* s : b.wheels) {
                auto* w = static_cast<WheelCollider*>(s->c);
                list.push_back(w);
                driving |= w->motorTorque() != 0;
            }
            if (!body.isActive()) {
                if (!driving) continue;
                body.activate(true);
            }
            WheelBody wb;
            wb.invMass = body.getInvMass();
            wb.linearFactor = V(body.getLinearFactor());
            wb.gravity = V(body.getGravity());
            wb.v = V(body.getLinearVelocity()) + Vector3::Scale(wb.gravity * dt, wb.linearFactor);
            wb.w = V(body.getAngularVelocity());
            wb.com = V(body.getWorldTransform().getOrigin());
            const btMatrix3x3& m = body.getInvInertiaTensorWorld();
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) wb.invI[r * 3 + c] = m[r][c];
            impulses.clear();
            castExclude = &body;
            WheelSolver::Solve(list, wb, dt, *this, impulses);
            castExclude = nullptr;
            for (const WheelImpulse& j : impulses) {
                btVector3 f = Bt(j.impulse / dt);
                body.applyForce(f, Bt(j.point) - body.getWorldTransform().getOrigin());
                if (auto* g = static_cast<btRigidBody*>(j.groundBody)) {
                    g->activate();
                    g->applyForce(-f, Bt(j.point) - g->getWorldTransform().getOrigin());
                }
            }
        }
    }

    // ---- transforms out -------------------------------------------------------------

    void SyncOut() {
        for (auto& bp : bodies) {
            BodySlot& b = *bp;
            if (!b.inWorld) continue;
            RigidBody& rb = *b.rb;
            btRigidBody& body = *b.body;
            Transform& t = rb.transform();
            bool write = false;
            btTransform frame;
            if (b.kinematic) {
                if (b.writeBack) {
                    frame = b.motion.target;
                    write = true;
                    b.writeBack = false;
                }
            } else if (body.isActive()) {
                ClampAngular(b);
                frame = body.getWorldTransform();
                write = true;
            }
            rb.velocity_ = V(body.getLinearVelocity());
            rb.angularVelocity_ = V(body.getAngularVelocity());
            rb.sleeping_ = !b.kinematic && !body.isActive();
            if (!write) continue;
            Quaternion q = Q(frame.getRotation());
            t.SetPositionAndRotation(V(frame.getOrigin()) - q * b.com, q);
            b.stamp = t.changeStamp();
            for (ColliderSlot* s : b.solids) s->stamp = s->c->transform().changeStamp();
            for (ColliderSlot* s : b.triggers) s->stamp = s->c->transform().changeStamp();
            MoveTriggers(b);
        }
    }

    // ---- contacts and triggers ------------------------------------------------------

    Vector3 PointVelocity(const ColliderSlot* s, const Vector3& p) const {
        const BodySlot* b = s->body;
        if (!b || !b->inWorld || b->kinematic)
            return b && b->inWorld ? V(b->body->getLinearVelocity()) : Vector3::zero();
        return b->preV + Vector3::Cross(b->preW, p - b->preCom);
    }

    static bool IsTriggerObject(const btCollisionObject* o) {
        return o->getUserIndex() == kUserCollider && static_cast<ColliderSlot*>(o->getUserPointer())->trigger;
    }

    static bool Sleeping(const ColliderSlot* s) {
        const BodySlot* b = s->body;
        return b && b->inWorld && !b->kinematic && !b->body->isActive();
    }

    void Contacts() {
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

        std::vector<Event> events;
        std::vector<Pair> next;
        size_t i = 0, j = 0;
        auto ev = [&events](Phase ph, const Pair& p) {
            events.push_back({ph, p.trigger, Ref<Collider>(p.a->c), Ref<Collider>(p.b->c), p});
        };
        while (i < pairs.size() || j < cur.size()) {
            if (j >= cur.size() || (i < pairs.size() && pairs[i].key < cur[j].key)) {
                // Gone: unless a sleeping body just stopped being tested.
                if (Sleeping(pairs[i].a) || Sleeping(pairs[i].b))
                    next.push_back(pairs[i]);
                else
                    ev(Phase::Exit, pairs[i]);
                ++i;
            } else if (i >= pairs.size() || cur[j].key < pairs[i].key) {
                ev(Phase::Enter, cur[j]);
                next.push_back(cur[j]);
                ++j;
            } else {
                if (pairs[i].trigger != cur[j].trigger) {
                    ev(Phase::Exit, pairs[i]);
                    ev(Phase::Enter, cur[j]);
                } else if (!Sleeping(cur[j].a) && !Sleeping(cur[j].b)) {
                    // Sleeping bodies keep their contacts without stay calls.
                    ev(Phase::Stay, cur[j]);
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
    void SendExits(ColliderSlot* s) {
        std::vector<Event> events;
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->a == s || it->b == s) {
                events.push_back(
                    {Phase::Exit, it->trigger, Ref<Collider>(it->a->c), Ref<Collider>(it->b->c), *it});
                it = pairs.erase(it);
            } else {
                ++it;
            }
        }
        if (!scene.unloading()) Dispatch(events);
    }

    static bool Receives(const SceneObject& o) { return o.activeInHierarchy() && !o.destroyPending(); }

    // Behaviours of the collider's object, and of its body's object when that is another.
    static void Targets(Collider& c, std::vector<Ref<Behaviour>>& out) {
        out.clear();
        SceneObject& own = c.gameObject();
        if (Receives(own))
            for (Behaviour* b : own.GetComponents<Behaviour>()) out.emplace_back(b);
        RigidBody* rb = c.attachedRigidbody();
        if (rb && &rb->gameObject() != &own && Receives(rb->gameObject()))
            for (Behaviour* b : rb->gameObject().GetComponents<Behaviour>()) out.emplace_back(b);
    }

    static Collision MakeCollision(Collider& self, Collider& other, const Pair& p, bool selfIsA,
                                   Phase phase) {
        Collision c;
        c.collider = &other;
        c.rigidbody = other.attachedRigidbody();
        c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.gameObject();
        c.transform = &c.gameObject->transform();
        c.thisCollider = &self;
        if (phase == Phase::Exit) return c;
        c.impulse = selfIsA ? p.impulseOnA : -p.impulseOnA;
        c.relativeVelocity = selfIsA ? p.velB - p.velA : p.velA - p.velB;
        c.contacts.reserve(p.points.size());
        for (const PairPoint& pt : p.points)
            c.contacts.push_back({pt.point, selfIsA ? pt.normal : -pt.normal, &self, &other, pt.separation});
        return c;
    }

    void Dispatch(const std::vector<Event>& events) {
        if (events.empty()) return;
        ++dispatchDepth;
        std::vector<Ref<Behaviour>> targets;
        for (const Event& e : events) {
            for (int side = 0; side < 2; ++side) {
                Collider* self = side == 0 ? e.a.get() : e.b.get();
                Collider* other = side == 0 ? e.b.get() : e.a.get();
                if (!self || !other) break;
                // A collider that left the simulation during an earlier callback already
                // sent its exits.
                if (e.phase != Phase::Exit && (!self->world_ || !other->world_)) break;
                Targets(*self, targets);
                if (e.trigger) {
                    for (auto& t : targets) {
                        Behaviour* b = t.get();
                        if (!b || !e.a || !e.b) continue;
                        if (e.phase == Phase::Enter)
                            b->OnTriggerEnter(*other);
                        else if (e.phase == Phase::Stay)
                            b->OnTriggerStay(*other);
                        else
                            b->OnTriggerExit(*other);
                    }
                } else if (!targets.empty()) {
                    Collision c = MakeCollision(*self, *other, e.data, side == 0, e.phase);
                    for (auto& t : targets) {
                        Behaviour* b = t.get();
                        if (!b || !e.a || !e.b) continue;
                        if (e.phase == Phase::Enter)
                            b->OnCollisionEnter(c);
                        else if (e.phase == Phase::Stay)
                            b->OnCollisionStay(c);
                        else
                            b->OnCollisionExit(c);
                    }
                }
            }
        }
        --dispatchDepth;
    }

    // ---- the step ---------------------------------------------------------------------

    void Step(float dt) {
        if (dt <= 0) return;
        CheckGlobals();
        SyncPoses();
        ApplyDynamics(dt);
        Wheels(dt);
        world.stepSimulation(dt, 0, dt);
        ++steps;
        SyncOut();
        Contacts();
    }

    void PrepareQuery() {
        if (Physics::autoSyncTransforms)
            SyncPoses();
        else
            Flush();
    }

    void RunRay(RayCallback& cb) {
        BroadRay walk(cb);
        broadphase.rayTest(Bt(cb.from), Bt(cb.to), walk);
    }

    void FillHit(const QueryHit& h, float maxDistance, RaycastHit* hit) {
        if (!hit) return;
        hit->point = h.point;
        hit->normal = h.normal;
        hit->distance = h.fraction * maxDistance;
        hit->collider = h.slot->c;
        hit->rigidbody = h.slot->body ? h.slot->body->rb : nullptr;
    }

    bool Sweep(const btConvexShape& shape, const Vector3& center, const Quaternion& rot,
               const Vector3& direction, RaycastHit* hit, float maxDistance, uint32_t mask,
               QueryTriggerInteraction q) {
        PrepareQuery();
        Vector3 d = direction.normalized();
        maxDistance = std::min(maxDistance, Physics::MaxQueryDistance);
        if (d.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
        SweepCallback cb;
        cb.filter.mask = mask;
        cb.filter.triggers = Physics::HitsTriggers(q);
        btTransform from(Bt(rot), Bt(center)), to(Bt(rot), Bt(center + d * maxDistance));
        world.convexSweepTest(&shape, from, to, cb);
        if (!cb.best.slot) return false;
        FillHit(cb.best, maxDistance, hit);
        return true;
    }
};

// ---- PhysicsWorld -----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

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
    s->removing = true;
    impl_->SendExits(s);
    c->world_ = nullptr;
    c->slot_ = nullptr;
    impl_->RemoveCollider(s);
    c->body_ = nullptr;
}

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
    rb->world_ = nullptr;
    rb->slot_ = nullptr;
    impl_->RemoveBody(b);
}

void PhysicsWorld::BodyChanged(RigidBody* rb) {
    if (rb->dirty_ & (RigidBody::DirtyMass | RigidBody::DirtyKind)) impl_->pending = true;
}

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
    impl_->RunRay(cb);
    if (!cb.best.slot) return false;
    impl_->FillHit(cb.best, maxDistance, hit);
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
    impl_->RunRay(cb);
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const QueryHit& a, const QueryHit& b) { return a.fraction < b.fraction; });
    for (const QueryHit& h : cb.hits) {
        RaycastHit r;
        impl_->FillHit(h, maxDistance, &r);
        out.push_back(r);
    }
    return out;
}

bool PhysicsWorld::Linecast(const Vector3& start, const Vector3& end, RaycastHit* hit, uint32_t layerMask,
                            QueryTriggerInteraction q) {
    Vector3 d = end - start;
    return Raycast(start, d, hit, d.magnitude(), layerMask, q);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction q) {
    btSphereShape shape(std::max(1e-4f, radius));
    return impl_->Sweep(shape, origin, Quaternion::identity(), direction, hit, maxDistance, layerMask, q);
}

bool PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                           RaycastHit* hit, const Quaternion& orientation, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction q) {
    Vector3 he = Vector3::Max(halfExtents, Vector3(1e-4f, 1e-4f, 1e-4f));
    btBoxShape shape(Bt(he));
    shape.setMargin(std::min(0.01f, 0.5f * std::min({he.x, he.y, he.z})));
    return impl_->Sweep(shape, center, orientation, direction, hit, maxDistance, layerMask, q);
}

bool PhysicsWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                               const Vector3& direction, RaycastHit* hit, float maxDistance,
                               uint32_t layerMask, QueryTriggerInteraction q) {
    Vector3 axis = point2 - point1;
    float len = axis.magnitude();
    Quaternion rot =
        len > 1e-6f ? Quaternion::FromToRotation(Vector3::up(), axis / len) : Quaternion::identity();
    btCapsuleShape shape(std::max(1e-4f, radius), len);
    return impl_->Sweep(shape, (point1 + point2) * 0.5f, rot, direction, hit, maxDistance, layerMask, q);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction q) {
    impl_->PrepareQuery();
    btSphereShape shape(std::max(1e-4f, radius));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(position)));
    OverlapCallback cb;
    cb.filter.mask = layerMask;
    cb.filter.triggers = Physics::HitsTriggers(q);
    cb.probe = &probe;
    impl_->world.contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(), [](auto* a, auto* b) { return a->id < b->id; });
    std::vector<Collider*> out;
    out.reserve(cb.found.size());
    for (ColliderSlot* s : cb.found) out.push_back(s->c);
    return out;
}

bool PhysicsWorld::CheckSphere(const Vector3& position, float radius, uint32_t layerMask,
                               QueryTriggerInteraction q) {
    return !OverlapSphere(position, radius, layerMask, q).empty();
}

}  // namespace platform
