#pragma once

// Inside the physics world: the Bullet objects behind each collider and body, shared by
// the world's files (shapes, pose sync, contacts, queries). Only src/platform/physics
// includes this; everything else goes through PhysicsWorld.h.

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelSolver.h"
#include "platform/scene/Ref.h"

namespace platform {

class Scene;
class Behaviour;

struct BodySlot;

// One live collider in the simulation.
struct ColliderSlot {
    Collider* c = nullptr;
    uint32_t id = 0;
    BodySlot* body = nullptr;
    // Where a triangle mesh's triangles meet flat: contacts there take the face's normal, so a
    // body sliding across the seams is not kicked up by them.
    std::unique_ptr<btTriangleInfoMap> edgeInfo;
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
    bool deferTree = false;  // the mesh's tree is left to BuildStaticShapes' workers
    Vector3 scale{1, 1, 1};
};

inline constexpr int kUserCollider = 1;
inline constexpr int kUserBody = 2;
// Contact points further apart than this (metres) no longer count as touching.
inline constexpr float kContactSlop = 0.02f;
// Bullet's sleep thresholds (m/s, rad/s): low enough that a slowly rolling car keeps going.
inline constexpr float kSleepLinear = 0.1f;
inline constexpr float kSleepAngular = 0.1f;

inline btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion Q(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline bool LayersCollide(int a, int b) { return (Physics::GetLayerCollisionMask(a) >> b) & 1u; }

inline bool SameLocal(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }

// Kinematic bodies read their pose for the step from here; Bullet derives their velocity.
struct KinematicMotion : btMotionState {
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = target; }
    void setWorldTransform(const btTransform&) override {}
};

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

inline bool Known(const btCollisionObject* o) {
    return o->getUserIndex() == kUserCollider || o->getUserIndex() == kUserBody;
}

inline ColliderSlot* SlotOfObject(const btCollisionObject* o, int child) {
    if (o->getUserIndex() == kUserCollider) return static_cast<ColliderSlot*>(o->getUserPointer());
    if (o->getUserIndex() == kUserBody) {
        auto* b = static_cast<BodySlot*>(o->getUserPointer());
        if (child >= 0 && child < static_cast<int>(b->solids.size())) return b->solids[size_t(child)];
        if (b->solids.size() == 1) return b->solids[0];
    }
    return nullptr;
}

inline BodySlot* BodyOfObject(const btCollisionObject* o) {
    if (o->getUserIndex() == kUserBody) return static_cast<BodySlot*>(o->getUserPointer());
    if (o->getUserIndex() == kUserCollider) return static_cast<ColliderSlot*>(o->getUserPointer())->body;
    return nullptr;
}

inline ColliderSlot* SlotOfWrapper(const btCollisionObjectWrapper* w) {
    if (auto* s = static_cast<ColliderSlot*>(w->getCollisionShape()->getUserPointer())) return s;
    return SlotOfObject(w->getCollisionObject(), -1);
}

// Which pairs the broadphase lets through: the layer matrix, never a body with itself,
// triggers only with something that has a body, solids only when one side is dynamic.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    static void Bits(const btCollisionObject* o, uint32_t& layers, uint32_t& mask);
};

// Bullet's global contact hooks: combined materials, and the layers of compound children.
bool InstallContactCallbacks();

struct PairPoint {
    Vector3 point, normal;  // normal towards side a
    float separation = 0;
};

// Two colliders touching; a has the lower id.
struct ContactPair {
    uint64_t key = 0;
    ColliderSlot* a = nullptr;
    ColliderSlot* b = nullptr;
    bool trigger = false;
};

// A touch in this step with its contact points.
struct Pair : ContactPair {
    std::vector<PairPoint> points;
    Vector3 impulseOnA;
    Vector3 velA, velB;
};

// A contact point of a step before it is grouped by pair: `seq` keeps the manifolds' order.
struct RawPoint {
    uint64_t key;
    uint32_t seq;
    ColliderSlot* s0;
    ColliderSlot* s1;
    bool trigger;
    PairPoint point;  // normal towards s0
    Vector3 impulseOn0;
};

enum class ContactPhase { Enter, Stay, Exit };

struct ContactEvent {
    ContactPhase phase;
    bool trigger;
    Ref<Collider> a, b;
    const Pair* data;  // this step's points; null for an exit
};

struct PhysicsWorld::Impl : WheelGround {
    explicit Impl(Scene& s);
    ~Impl() override;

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
    std::vector<ContactPair> pairs;  // touching after the last step, by key
    // Kept between steps so that a steady step allocates nothing: this step's points, its
    // pairs (the first curCount in use, each keeping its points' storage), the next list of
    // touches, the events, and the callback targets and collision of the outermost dispatch.
    std::vector<RawPoint> raw;
    std::vector<Pair> cur;
    size_t curCount = 0;
    std::vector<ContactPair> next;
    std::vector<ContactEvent> events;
    std::vector<Ref<Behaviour>> targets;
    Collision collision;
    std::vector<WheelCollider*> wheelList;
    std::vector<WheelImpulse> wheelImpulses;
    bool pending = true;
    uint32_t nextId = 1;
    uint64_t matrixVersion = 0;
    Vector3 gravity;
    int64_t steps = 0;
    int dispatchDepth = 0;
    // The body whose wheels are casting, which their rays skip.
    const btCollisionObject* castExclude = nullptr;

    // Registration and pending changes (PhysicsWorld.cpp).
    ColliderSlot* AddCollider(Collider* c);
    void RemoveCollider(ColliderSlot* s);
    BodySlot* AddBody(RigidBody* rb);
    void RemoveBody(BodySlot* b);
    void Detach(ColliderSlot& s);
    BodySlot* ResolveBody(Collider* c);
    static void InsertById(std::vector<ColliderSlot*>& v, ColliderSlot* s);
    void Flush();
    void Step(float dt);

    // Shapes and bodies (PhysicsShapes.cpp).
    void BuildShape(ColliderSlot& s, bool onBody);
    void BuildMesh(ColliderSlot& s, bool onBody);
    // Shapes of new static colliders; the triangle meshes' trees and edge maps, the slow part
    // of loading a level, are built on worker threads.
    void BuildStaticShapes(const std::vector<ColliderSlot*>& statics);
    static btTransform ShapePose(const Collider& c) {
        return btTransform(Bt(c.shapeRotation()), Bt(c.shapePosition()));
    }
    void MakeStatic(ColliderSlot& s);
    void RebuildBody(BodySlot& b);
    void ApplyGravityFlag(BodySlot& b);
    void ApplyConstraints(BodySlot& b);
    void ApplyCcd(BodySlot& b);

    // Poses in and out, forces and wheels around the step (PhysicsPoseSync.cpp).
    void CheckGlobals();
    void RefreshProxy(btCollisionObject* o);
    bool ChildChanged(BodySlot& b, ColliderSlot& s, const Vector3& objPos, const Quaternion& inv);
    void SyncPoses();
    void MoveTriggers(BodySlot& b);
    void MoveTriggers(BodySlot& b, const btTransform& frame);
    void ApplyDynamics(float dt);
    btVector3 FreezeAngular(const BodySlot& b, const btVector3& w) const;
    void ClampAngular(BodySlot& b);
    void Wheels(float dt);
    void SyncOut();

    // Contacts and triggers (PhysicsContacts.cpp).
    void Contacts();
    void SendExits(ColliderSlot* s);
    void Dispatch(const std::vector<ContactEvent>& events);

    // Queries (PhysicsQueries.cpp).
    void PrepareQuery();
    bool Cast(const WheelCollider& wheel, const Vector3& origin, const Vector3& dir, float length,
              WheelGroundHit& out) override;
};

}  // namespace platform
