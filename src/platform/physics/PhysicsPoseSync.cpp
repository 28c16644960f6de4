/*
 * Moves state between scene objects and Bullet around a physics step. CheckGlobals and SyncPoses
 * push changed settings and transforms in, ApplyDynamics and Wheels turn collected requests into
 * forces and velocities, and SyncOut copies the results back. Change stamps join the two ends:
 * SyncOut stores the stamps left by its own write, so SyncPoses can read a different stamp as a
 * move by game code. The body frame sits at the centre of mass, so b.com is added going in and
 * subtracted coming out.
 */
#include <algorithm>

#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/internal/PhysicsWorldImpl.h"
#include "platform/scene/SceneObject.h"

// Around the step: moved transforms and changed settings go in, collected forces and the
// wheels act on the bodies, and the stepped poses and velocities come back out.

namespace platform {

// ---- transforms in --------------------------------------------------------------

void PhysicsWorld::Impl::CheckGlobals() {
    Vector3 g = Physics::gravity();
    if (!(g.x == gravity.x && g.y == gravity.y && g.z == gravity.z)) {
        gravity = g;
        world.setGravity(Bt(g));
        // Bullet's setGravity skips sleeping bodies, so the per-body setting is applied again here
        // and the body is woken to react to the new pull.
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
            // The body's mask is the union over its solid colliders: masks 0b0011 and 0b0100 give
            // 0b0111. It must be complete before RefreshProxy runs.
            b->collideMask = 0;
            for (ColliderSlot* s : b->solids) b->collideMask |= Physics::GetLayerCollisionMask(s->layer);
            RefreshProxy(b->body.get());
        }
        for (ColliderSlot* s : order)
            if (s->object) RefreshProxy(s->object.get());
    }
}

// Makes Bullet choose this object's pairs anew. Cached pairs were filtered under the old layers,
// so they are cleaned out and the proxy is recreated. Without a broadphase handle there is nothing
// to refresh. A body is also woken, since what it rests on may no longer collide with it.
void PhysicsWorld::Impl::RefreshProxy(btCollisionObject* o) {
    if (!o->getBroadphaseHandle()) return;
    world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(),
                                                                          &dispatcher);
    world.refreshBroadphaseProxy(o);
    if (o->getUserIndex() == kUserBody) o->activate();
}

// True when a body child moved relative to the body, changed layer or scale.
bool PhysicsWorld::Impl::ChildChanged(BodySlot& b, ColliderSlot& s, const Vector3& objPos,
                                      const Quaternion& inv) {
    uint64_t st = s.c->transform().changeStamp();
    int layer = s.c->gameObject().layer();
    if (st == s.stamp && layer == s.layer) return false;
    s.stamp = st;
    if (layer != s.layer) return true;
    // The pose is relative to the object, so motion of the whole body does not count: an unrotated
    // object at (5,0,0) with its child at (6,0,0) gives (1,0,0), before and after both move by 2.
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

// PrepareQuery calls this too, so it can run several times between two steps, and a kinematic move
// still waiting for its step has to survive the repeat. The closing Flush handles colliders
// flagged by the last loop.
void PhysicsWorld::Impl::SyncPoses() {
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
        rb.dirty_ &= ~uint32_t(RigidBody::DirtyConstraints | RigidBody::DirtyGravity | RigidBody::DirtyCcd);
        Vector3 objPos = t.position();
        Quaternion objRot = t.rotation();
        Quaternion inv = Quaternion::Inverse(objRot);
        bool changed = false;
        // The |= does not short-circuit, so every child is checked and has its stamp stored even
        // after one has reported a change.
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
            // An unrotated object at (0,2,0) with com (0,-0.5,0) puts the body at (0,1.5,0).
            // Current pose, interpolation pose and motion target are set together, because Bullet
            // derives a kinematic body's velocity from the difference between poses and would
            // otherwise see the teleport as speed.
            btTransform frame(Bt(objRot), Bt(objPos + objRot * b.com));
            b.body->setWorldTransform(frame);
            b.body->setInterpolationWorldTransform(frame);
            b.motion.target = frame;
            if (!b.kinematic) b.body->activate();
            world.updateSingleAabb(b.body.get());
            MoveTriggers(b);
        }
        if (b.kinematic && (rb.hasMoveTarget_ || rb.hasRotateTarget_)) {
            // A missing half of the request is filled from the current transform: move target
            // (3,0,0), no rotation and com (0,1,0) give body target (3,1,0).
            Quaternion q = rb.hasRotateTarget_ ? rb.rotateTarget_ : objRot;
            Vector3 p = rb.hasMoveTarget_ ? rb.moveTarget_ : objPos;
            b.motion.target = btTransform(Bt(q), Bt(p + q * b.com));
            rb.hasMoveTarget_ = rb.hasRotateTarget_ = false;
            b.writeBack = true;
            // Bullet moves the body to its target before testing contacts.
            MoveTriggers(b, b.motion.target);
        } else if (b.kinematic && !b.writeBack) {
            // With no move waiting, the target is pinned to the current pose. While writeBack is
            // set, a target from an earlier call is still due and must not be overwritten.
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

void PhysicsWorld::Impl::MoveTriggers(BodySlot& b) { MoveTriggers(b, b.body->getWorldTransform()); }

// Triggers are separate collision objects that Bullet does not carry along with the body, so each
// is placed here. The frame is a parameter because a kinematic body with a new target has not
// moved yet.
void PhysicsWorld::Impl::MoveTriggers(BodySlot& b, const btTransform& frame) {
    for (ColliderSlot* s : b.triggers) {
        if (!s->object) continue;
        s->object->setWorldTransform(frame * s->triggerLocal);
        world.updateSingleAabb(s->object.get());
    }
}

// ---- forces -----------------------------------------------------------------------

// Collected forces, drag and the angular speed limit, as the step begins.
void PhysicsWorld::Impl::ApplyDynamics(float dt) {
    for (auto& bp : bodies) {
        BodySlot& b = *bp;
        RigidBody& rb = *b.rb;
        auto clear = [&rb] {
            rb.force_ = rb.torque_ = rb.accel_ = rb.angularAccel_ = Vector3::zero();
            rb.impulse_ = rb.angularImpulse_ = rb.deltaV_ = rb.deltaW_ = Vector3::zero();
        };
        // Requests made while the body cannot respond are dropped, so they do not burst out once
        // it becomes dynamic.
        if (!b.inWorld || b.kinematic) {
            clear();
            rb.dirty_ &= ~uint32_t(RigidBody::DirtyVelocity | RigidBody::DirtyAngular | RigidBody::DirtyWake |
                                   RigidBody::DirtySleep);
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
        // Sleep comes after the velocity writes and wake, so it wins over them, but collected
        // forces below can still wake the body.
        if (rb.dirty_ & RigidBody::DirtySleep) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(ISLAND_SLEEPING);
        }
        rb.dirty_ &= ~uint32_t(RigidBody::DirtyVelocity | RigidBody::DirtyAngular | RigidBody::DirtyWake |
                               RigidBody::DirtySleep);
        // With mass 2, force 10 and accel 3 give lin 16, which Bullet divides back to an
        // acceleration of 8; impulse 6 and deltaV 1 give dv 4.
        Vector3 lin = rb.force_ + rb.accel_ * rb.mass_;
        Vector3 dv = rb.impulse_ / rb.mass_ + rb.deltaV_;
        const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        btVector3 inertiaLocal(rb.inertia_.x, rb.inertia_.y, rb.inertia_.z);
        // Turns the diagonal local inertia into world space as R * D * transpose(R). Multiplying
        // by it makes an angular acceleration a torque that the inverse inertia later cancels:
        // inertia 2 and acceleration 3 need torque 6.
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
        // Dividing keeps strong drag stable: at dt 0.02, drag 100 takes speed 10 to about 3.33,
        // where a factor of 1 - drag * dt would reverse it.
        if (rb.drag_ > 0) body.setLinearVelocity(body.getLinearVelocity() / (1.0f + rb.drag_ * dt));
        if (rb.angularDrag_ > 0)
            body.setAngularVelocity(body.getAngularVelocity() / (1.0f + rb.angularDrag_ * dt));
        ClampAngular(b);
        b.preV = V(body.getLinearVelocity());
        b.preW = V(body.getAngularVelocity());
        b.preCom = V(body.getWorldTransform().getOrigin());
    }
}

// Frozen axes belong to the body, so w is rotated into its frame, cut and rotated back. With the
// body turned 90 degrees about y and X frozen, local x lies along world -z, and w (1,0,2) returns
// as (1,0,0).
btVector3 PhysicsWorld::Impl::FreezeAngular(const BodySlot& b, const btVector3& w) const {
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

// Keeps the axis and scales the length: 14 with a limit of 7 is halved. SyncOut repeats this
// because contacts can add spin during the step.
void PhysicsWorld::Impl::ClampAngular(BodySlot& b) {
    btVector3 w = b.body->getAngularVelocity();
    float max = b.rb->maxAngularVelocity_;
    float len = w.length();
    if (len > max) b.body->setAngularVelocity(len > 0 ? w * (max / len) : w);
}

// ---- wheels -----------------------------------------------------------------------

void PhysicsWorld::Impl::Wheels(float dt) {
    std::vector<WheelCollider*>& list = wheelList;
    std::vector<WheelImpulse>& impulses = wheelImpulses;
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
        // Bullet adds gravity during the step, so the solver gets a velocity that already includes
        // it, about -0.196 for -9.81 over 0.02 s.
        wb.v = V(body.getLinearVelocity()) + Vector3::Scale(wb.gravity * dt, wb.linearFactor);
        wb.w = V(body.getAngularVelocity());
        wb.com = V(body.getWorldTransform().getOrigin());
        const btMatrix3x3& m = body.getInvInertiaTensorWorld();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) wb.invI[r * 3 + c] = m[r][c];
        impulses.clear();
        // Cast reads castExclude, so it is set around Solve to keep wheel rays off the body's own
        // colliders.
        castExclude = &body;
        WheelSolver::Solve(list, wb, dt, *this, impulses);
        castExclude = nullptr;
        for (const WheelImpulse& j : impulses) {
            // Bullet multiplies a force by the time step, so impulse 5 at dt 0.02 becomes force
            // 250. Cast leaves groundBody null for static and kinematic ground, which then gets no
            // counterforce.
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

void PhysicsWorld::Impl::SyncOut() {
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
        // Stamps are read after the write, for the children too, so that the next SyncPoses does
        // not mistake this move for a teleport.
        b.stamp = t.changeStamp();
        for (ColliderSlot* s : b.solids) s->stamp = s->c->transform().changeStamp();
        for (ColliderSlot* s : b.triggers) s->stamp = s->c->transform().changeStamp();
        MoveTriggers(b);
    }
}

}  // namespace platform
