/*
 * Turns collider slots into Bullet geometry and puts the results in the simulation, as standalone
 * static objects or as parts of a rigid body. BuildShape picks the shape by collider kind and
 * hands meshes to BuildMesh, which makes a convex hull or, for static non-convex meshes, a
 * triangle tree. BuildStaticShapes can spread the trees over threads, after which MakeStatic adds
 * the objects one by one. RebuildBody takes a body out of the world, assembles its compound around
 * the centre of mass and adds it back. Bullet holds raw pointers into the slots, so a slot must
 * outlive its use there.
 */
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/internal/PhysicsWorldImpl.h"
#include "platform/scene/SceneObject.h"

// Bullet shapes of colliders, static collision objects, and each body's compound shape,
// mass, inertia and flags built from its colliders.

namespace platform {

namespace {

// The tree and the edge map of a triangle mesh whose arrays are set; touches only its own slot.
void BuildTree(ColliderSlot& s) {
    // The shape refers to the slot's vertex and index arrays without copying them, so meshArray
    // and the vectors behind it must stay unchanged while the shape lives.
    auto tri = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
    tri->setMargin(0.01f);
    s.edgeInfo = std::make_unique<btTriangleInfoMap>();
    // Stores a raw pointer to the edge map in the shape, which is why the slot keeps the map alive
    // beside it.
    btGenerateInternalEdgeInfo(tri.get(), s.edgeInfo.get());
    s.shape = std::move(tri);
}

}  // namespace

// Works in two passes: the calling thread builds the simple shapes and hulls and fills the mesh
// arrays, then the costly trees are built, in parallel if there are several. Slots whose shape is
// present and not dirty are skipped.
void PhysicsWorld::Impl::BuildStaticShapes(const std::vector<ColliderSlot*>& statics) {
    std::vector<ColliderSlot*> trees;
    for (ColliderSlot* s : statics) {
        if (s->shape && !s->dirty) continue;
        s->deferTree = true;
        BuildShape(*s, false);
        s->deferTree = false;
        // A missing shape with a mesh array means the tree was deferred. Hulls already have their
        // shape, and an empty mesh has neither, so both stay off the list.
        if (!s->shape && s->meshArray) trees.push_back(s);
    }
    // Biggest first, handed out one at a time, so one large mesh does not finish last.
    std::stable_sort(trees.begin(), trees.end(),
                     [](const ColliderSlot* a, const ColliderSlot* b) { return a->meshIndices.size() > b->meshIndices.size(); });
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. With 16
    // hardware threads, 3 trees give 3 workers and 20 trees give 8.
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const size_t workers = std::min<size_t>(trees.size(), std::min(hw, 8u));
    if (workers <= 1) {
        for (ColliderSlot* s : trees) BuildTree(*s);
    } else {
        std::atomic<size_t> next{0};
        auto work = [&] {
            // The atomic increment gives each index to one worker, so no two threads touch the
            // same slot; a worker ends when its index runs past the list.
            for (size_t i = next++; i < trees.size(); i = next++) BuildTree(*trees[i]);
        };
        std::vector<std::thread> pool;
        // Starts at 1 because the calling thread is a worker too: 3 workers mean 2 new threads.
        for (size_t i = 1; i < workers; ++i) pool.emplace_back(work);
        work();
        for (auto& t : pool) t.join();
    }
    // BuildShape had no shape to tag for the deferred meshes, so their link back to the slot is
    // set here, after the join.
    for (ColliderSlot* s : trees) s->shape->setUserPointer(s);
}

void PhysicsWorld::Impl::BuildShape(ColliderSlot& s, bool onBody) {
    // The shape goes first because it may point into the mesh array and the edge map.
    s.shape.reset();
    s.meshArray.reset();
    s.edgeInfo.reset();
    s.scale = s.c->transform().lossyScale();
    switch (s.c->kind()) {
        case ColliderKind::Box: {
            // The floor keeps a flat box, with a zero extent on some axis, from becoming a
            // degenerate shape.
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
            // Bullet's capsule height is the distance between the centres of the end spheres,
            // without the caps. Radius 0.5 and half segment 0.5 give h = 1 and a total length of
            // 2.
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
        // Wheels get no shape, so the slot leaves here with a null one.
        case ColliderKind::Wheel:
            break;
    }
    if (s.shape) s.shape->setUserPointer(&s);
    // Cleared even when no shape came out, as with an empty mesh, so callers must test the shape
    // and not just this flag.
    s.dirty = false;
}

// Makes a hull for meshes on a body, even those not marked convex, since Bullet's triangle tree
// shape is meant for geometry that doesn't move. With deferTree set, a triangle mesh returns with
// its arrays ready and its shape still null.
void PhysicsWorld::Impl::BuildMesh(ColliderSlot& s, bool onBody) {
    auto* m = static_cast<MeshCollider*>(s.c);
    if (m->vertices().empty() || m->indices().empty()) return;
    // RebuildBody reads this flag to spot a triangle mesh left from a time when the collider was
    // static, and builds it again as a hull.
    s.hull = onBody || m->convex();
    if (s.hull) {
        btConvexHullShape full;
        // The scale is baked into the points, so the shape's own scaling stays at 1. Passing false
        // puts off the bounds update, which is then done once after the loop.
        for (const Vector3& v : m->vertices()) full.addPoint(Bt(Vector3::Scale(v, s.scale)), false);
        full.recalcLocalAabb();
        auto hull = std::make_unique<btConvexHullShape>();
        if (m->vertices().size() > 100) {
            // Big meshes: a reduced hull keeps contact generation cheap.
            btShapeHull reduce(&full);
            // The reduction samples the hull along a fixed set of directions, so the vertex count
            // stays bounded however large the mesh is; small details can be lost.
            reduce.buildHull(full.getMargin());
            for (int i = 0; i < reduce.numVertices(); ++i)
                hull->addPoint(reduce.getVertexPointer()[i], false);
        } else {
            // Up to and including 100 vertices, the points are taken over unreduced.
            for (int i = 0; i < full.getNumPoints(); ++i) hull->addPoint(full.getUnscaledPoints()[i], false);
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
    // Describes the slot's own vectors by pointer and stride, so they must be filled before this
    // point and not resized after it. 24 vertices and 36 indices make 72 floats and 12 triangles.
    btIndexedMesh im;
    im.m_numTriangles = static_cast<int>(s.meshIndices.size() / 3);
    im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.meshIndices.data());
    im.m_triangleIndexStride = 3 * sizeof(int);
    im.m_numVertices = static_cast<int>(s.meshVerts.size() / 3);
    im.m_vertexBase = reinterpret_cast<const unsigned char*>(s.meshVerts.data());
    im.m_vertexStride = 3 * sizeof(float);
    s.meshArray = std::make_unique<btTriangleIndexVertexArray>();
    s.meshArray->addIndexedMesh(im, PHY_INTEGER);
    if (s.deferTree) return;
    BuildTree(s);
}

// Needs a slot without a body. A collider that yields no shape gets no object and stays out of the
// simulation.
void PhysicsWorld::Impl::MakeStatic(ColliderSlot& s) {
    if (!s.shape || s.dirty) BuildShape(s, false);
    if (!s.shape) return;
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(s.shape.get());
    o->setWorldTransform(ShapePose(*s.c));
    // The material callback flag makes Bullet call the global contact-added callback for this
    // object's contacts. A trigger still reports overlaps but pushes nothing.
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

// Compound shape, mass, inertia and flags of a body from its colliders.
void PhysicsWorld::Impl::RebuildBody(BodySlot& b) {
    // The body must be out of the world while its shape, mass and flags change; Bullet would
    // otherwise keep broadphase and contact data for the old ones.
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
        // The last condition catches meshes still holding a static triangle tree.
        if (!s->shape || s->dirty || (s->c->kind() == ColliderKind::Mesh && !s->hull)) BuildShape(*s, true);
        s->localPos = inv * (s->c->shapePosition() - objPos);
        s->localRot = (inv * s->c->shapeRotation()).normalized();
        s->layer = s->c->gameObject().layer();
        // The floor keeps totalVolume above zero whenever there is a solid, so the mass split
        // below never divides by zero.
        float v = std::max(1e-9f, s->c->ShapeVolume());
        totalVolume += v;
        // Volume-weighted mean: volume 1 at x = 0 and volume 3 at x = 4 put the centre at x = 3.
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
        // Bullet takes a rigid body's origin as its centre of mass, so children are placed
        // relative to b.com and not to the object's origin.
        compound->addChildShape(btTransform(Bt(s->localRot), Bt(s->localPos - b.com)), s->shape.get());
        // Skipped solids add no child, so these indices match the positions in b.solids once the
        // failed ones are erased below.
        s->child = compound->getNumChildShapes() - 1;
        // Both masks are unions over the children; a collider on layer 3 sets bit value 8.
        b.layerBits |= 1u << s->layer;
        b.collideMask |= Physics::GetLayerCollisionMask(s->layer);
        float m = rb.mass_ * std::max(1e-9f, s->c->ShapeVolume()) / totalVolume;
        btVector3 li;
        s->shape->calculateLocalInertia(m, li);
        btMatrix3x3 r(Bt(s->localRot));
        Vector3 d = s->localPos + s->localRot * s->c->ShapeBoxCenter() - b.com;
        for (int k = 0; k < 3; ++k) {
            float ik = 0;
            // Diagonal of R * I * R transposed. A quarter turn about z changes (1, 2, 3) into (2,
            // 1, 3).
            for (int j = 0; j < 3; ++j) ik += r[k][j] * r[k][j] * li[j];
            // Parallel axis term: mass 2 at d = (3, 0, 0) adds nothing about x and 18 about both y
            // and z.
            inertia[k] += ik + m * (d.sqrMagnitude() - d[k] * d[k]);
        }
    }
    // Children whose shape failed (empty meshes) are not in the compound.
    b.solids.erase(std::remove_if(b.solids.begin(), b.solids.end(), [](auto* s) { return !s->shape; }),
                   b.solids.end());
    // A body without solids still needs inertia to be able to turn: mass 5 gives 0.5 on each axis.
    if (compound->getNumChildShapes() == 0) inertia = Vector3::one() * (0.1f * rb.mass_);
    // ApplyConstraints divides by these values, so none may be zero.
    inertia = Vector3::Max(inertia, Vector3::one() * 1e-6f);
    rb.inertia_ = inertia;

    btCollisionShape* shape = compound->getNumChildShapes() > 0
                                  ? static_cast<btCollisionShape*>(compound.get())
                                  : static_cast<btCollisionShape*>(&b.empty);
    // World pose of the centre of mass, not of the scene object.
    btTransform frame(Bt(objRot), Bt(objPos + objRot * b.com));
    // The Bullet body is made once and reused by later rebuilds, so the settings below must also
    // undo what an earlier kind of body left behind.
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo ci(rb.mass_, nullptr, shape, Bt(inertia));
        ci.m_friction = 0.6f;
        b.body = std::make_unique<btRigidBody>(ci);
    }
    btRigidBody& body = *b.body;
    // Points the body at the new shape before the next line destroys the old compound. Moving the
    // unique_ptr leaves the raw pointer valid.
    body.setCollisionShape(shape);
    b.compound = std::move(compound);
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.kinematic) {
        // A zero mass makes Bullet raise its static flag; writing the flags read earlier right
        // after this call drops that bit again.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet reads a pose from a motion state as soon as it is attached, so the world
        // transform is written further down, after this.
        body.setMotionState(&b.motion);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMotionState(nullptr);
        body.setMassProps(rb.mass_, Bt(inertia));
        // Plain setActivationState won't leave DISABLE_DEACTIVATION, so a body that was kinematic
        // has to be forced back or it would never sleep.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    body.setWorldTransform(frame);
    // Bullet derives a kinematic body's velocity from the difference between this and the world
    // transform; a stale value would show up as a sudden speed.
    body.setInterpolationWorldTransform(frame);
    b.motion.target = frame;
    body.setDamping(0, 0);
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    body.setUserPointer(&b);
    body.setUserIndex(kUserBody);
    ApplyGravityFlag(b);
    // Has to follow setMassProps, which rewrites the inverse inertia and would lift the rotation
    // freezes.
    ApplyConstraints(b);
    ApplyCcd(b);
    if (!b.kinematic) {
        body.setLinearVelocity(Bt(rb.velocity_));
        body.setAngularVelocity(Bt(rb.angularVelocity_));
    }
    world.addRigidBody(&body);
    // Adding a body makes Bullet assign the world's gravity unless the disable flag is set, so the
    // flag is needed before the add and the body's own value is applied again after it.
    ApplyGravityFlag(b);
    b.inWorld = true;

    // Triggers are separate kinematic objects outside the compound, so they add no mass or
    // inertia. Meshes among them become hulls too.
    for (ColliderSlot* s : b.triggers) {
        if (!s->shape || s->dirty) BuildShape(*s, true);
        if (!s->shape) continue;
        s->layer = s->c->gameObject().layer();
        s->localPos = inv * (s->c->shapePosition() - objPos);
        s->localRot = (inv * s->c->shapeRotation()).normalized();
        // Pose relative to the centre-of-mass frame, so the body's frame times this gives the
        // trigger's world pose.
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
    // Clears just the bits this rebuild has dealt with; others in dirty_ stay set.
    rb.dirty_ &= ~uint32_t(RigidBody::DirtyMass | RigidBody::DirtyKind | RigidBody::DirtyConstraints |
                           RigidBody::DirtyGravity | RigidBody::DirtyCcd);
    b.rebuild = false;
}

// Gravity off needs both steps: the flag stops Bullet from assigning world gravity, and the zero
// removes what was set before.
void PhysicsWorld::Impl::ApplyGravityFlag(BodySlot& b) {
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
void PhysicsWorld::Impl::ApplyConstraints(BodySlot& b) {
    btRigidBody& body = *b.body;
    uint32_t c = b.rb->constraints_;
    using RC = RigidbodyConstraints;
    body.setLinearFactor(btVector3(c & RC::FreezePositionX ? 0.f : 1.f, c & RC::FreezePositionY ? 0.f : 1.f,
                                   c & RC::FreezePositionZ ? 0.f : 1.f));
    // A kinematic body has zero inverse inertia, which must not be replaced by the values below.
    if (b.kinematic) return;
    Vector3 in = b.rb->inertia_;
    // An inertia of 4 gives 0.25; a frozen axis gets 0, so no torque can turn the body about it.
    btVector3 invI(c & RC::FreezeRotationX ? 0.f : 1.0f / in.x, c & RC::FreezeRotationY ? 0.f : 1.0f / in.y,
                   c & RC::FreezeRotationZ ? 0.f : 1.0f / in.z);
    body.setInvInertiaDiagLocal(invI);
    // The world-space tensor is cached, so the new diagonal has no effect until this refresh.
    body.updateInertiaTensor();
    // The implicit gyroscopic term divides by the inertia: with an axis frozen (no inverse
    // inertia) it feeds spin into that axis and blows up, so a partly frozen body goes without it.
    const int gyro = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    // This test is true if one or more rotation axes are frozen, while allFrozen below needs the
    // full mask.
    body.setFlags((c & RC::FreezeRotation) ? (body.getFlags() & ~gyro) : (body.getFlags() | gyro));
    bool allFrozen = (c & RC::FreezeRotation) == RC::FreezeRotation;
    body.setAngularFactor(allFrozen ? 0.f : 1.f);
    body.setAngularVelocity(FreezeAngular(b, body.getAngularVelocity()));
}

// Reads the compound's bounds, so it must run after the new compound is stored in the slot.
void PhysicsWorld::Impl::ApplyCcd(BodySlot& b) {
    btRigidBody& body = *b.body;
    if (b.rb->ccdMode_ == CollisionDetectionMode::Discrete || !b.compound ||
        b.compound->getNumChildShapes() == 0) {
        // A threshold of zero turns Bullet's swept test off.
        body.setCcdMotionThreshold(0);
        return;
    }
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 he = (hi - lo) * 0.5f;
    float r = std::max(0.01f, std::min({he.x(), he.y(), he.z()}));
    // Bounds of 2 x 1 x 0.5 give r = 0.25, so a step longer than 0.125 is swept with a sphere of
    // radius 0.125. The sphere stays inside the thinnest half extent unless the 0.01 floor
    // applies.
    body.setCcdMotionThreshold(r * 0.5f);
    body.setCcdSweptSphereRadius(r * 0.5f);
}

}  // namespace platform
