/*
 * Records changes to a body and leaves the stepping to PhysicsWorld. Setters store the value at
 * once and go through Touch, which marks what changed and tells the world; forces, torques and
 * kinematic move targets are stored in members and announced the same way. Pose calls go straight
 * to the object's transform, which holds the only copy of position and rotation. The body gets its
 * world through OnEnable, and calls made without one still store their values.
 */
#include "platform/physics/RigidBody.h"

#include <cmath>
#include <limits>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace platform {

RigidBody::~RigidBody() = default;

// Bits are ORed in, so several changes made before the world reads them add up. Passing 0 marks
// nothing but still notifies the world, which the force and move calls rely on.
void RigidBody::Touch(uint32_t bits) {
    dirty_ |= bits;
    if (world_) world_->BodyChanged(this);
}

void RigidBody::SetMass(float kg) {
    // The floor keeps the mass above zero, so it can be inverted; zero and negative input end up
    // here too.
    kg = kg < 1e-7f ? 1e-7f : kg;
    if (kg == mass_) return;
    mass_ = kg;
    Touch(DirtyMass);
}

void RigidBody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    Touch(DirtyVelocity);
}

void RigidBody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    Touch(DirtyAngular);
}

void RigidBody::SetIsKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    Touch(DirtyKind);
}

void RigidBody::SetUseGravity(bool on) {
    if (on == useGravity_) return;
    useGravity_ = on;
    Touch(DirtyGravity);
}

void RigidBody::SetConstraints(uint32_t c) {
    if (c == constraints_) return;
    constraints_ = c;
    Touch(DirtyConstraints);
}

void RigidBody::SetCollisionDetectionMode(CollisionDetectionMode m) {
    if (m == ccdMode_) return;
    ccdMode_ = m;
    Touch(DirtyCcd);
}

void RigidBody::SetCenterOfMass(const Vector3& local) {
    centerOfMass_ = local;
    customCenterOfMass_ = true;
    Touch(DirtyMass);
}

// Only the flag is cleared; centerOfMass_ keeps its old value here, so reads return that until it
// is recomputed.
void RigidBody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    Touch(DirtyMass);
}

void RigidBody::ResetInertiaTensor() { Touch(DirtyMass); }

// The offset is rotated but not scaled, so a scaled object does not stretch it.
Vector3 RigidBody::worldCenterOfMass() const { return position() + rotation() * centerOfMass_; }

void RigidBody::WakeUp() {
    sleeping_ = false;
    // Drops a pending sleep request, as Sleep drops a pending wake, so the later of the two calls
    // wins.
    dirty_ &= ~uint32_t(DirtySleep);
    Touch(DirtyWake);
}

// Unlike WakeUp, this leaves sleeping_ alone, so IsSleeping does not change through this call
// itself.
void RigidBody::Sleep() {
    dirty_ &= ~uint32_t(DirtyWake);
    Touch(DirtySleep);
}

Vector3 RigidBody::position() const { return transform().position(); }
void RigidBody::SetPosition(const Vector3& p) { transform().SetPosition(p); }
Quaternion RigidBody::rotation() const { return transform().rotation(); }
void RigidBody::SetRotation(const Quaternion& q) { transform().SetRotation(q); }

void RigidBody::MovePosition(const Vector3& p) {
    if (!isKinematic_) {
        transform().SetPosition(p);
        return;
    }
    // Only the target is kept; the transform, and so position(), stays put for now. A second call
    // before the step replaces the first target.
    moveTarget_ = p;
    hasMoveTarget_ = true;
    Touch(0);
}

void RigidBody::MoveRotation(const Quaternion& q) {
    if (!isKinematic_) {
        transform().SetRotation(q);
        return;
    }
    rotateTarget_ = q.normalized();
    hasRotateTarget_ = true;
    Touch(0);
}

void RigidBody::AddForce(const Vector3& f, ForceMode mode) {
    // Each mode has its own sum because mass and step length enter differently, so calls in
    // different modes can be mixed freely before a step.
    switch (mode) {
        case ForceMode::Force:
            force_ += f;
            break;
        case ForceMode::Acceleration:
            accel_ += f;
            break;
        case ForceMode::Impulse:
            impulse_ += f;
            break;
        case ForceMode::VelocityChange:
            deltaV_ += f;
            break;
    }
    Touch(0);
}

void RigidBody::AddRelativeForce(const Vector3& f, ForceMode mode) { AddForce(rotation() * f, mode); }

void RigidBody::AddTorque(const Vector3& t, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            torque_ += t;
            break;
        case ForceMode::Acceleration:
            angularAccel_ += t;
            break;
        case ForceMode::Impulse:
            angularImpulse_ += t;
            break;
        case ForceMode::VelocityChange:
            deltaW_ += t;
            break;
    }
    Touch(0);
}

void RigidBody::AddRelativeTorque(const Vector3& t, ForceMode mode) { AddTorque(rotation() * t, mode); }

void RigidBody::AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode) {
    AddForce(f, mode);
    // The lever arm runs from the centre of mass, so a push through it adds no torque. A force of
    // (0, 0, 10) applied 2 m along +x gives a torque of (0, -20, 0).
    AddTorque(Vector3::Cross(worldPoint - worldCenterOfMass(), f), mode);
}

void RigidBody::AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    // Nearest point of the body's solid colliders; the centre of mass when it has none.
    Vector3 target = worldCenterOfMass();
    float best = std::numeric_limits<float>::max();
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>()) {
        // Wheels and triggers are not solid surfaces, and a child collider may belong to a nested
        // body, which must not steer this body's push.
        if (c->isTrigger() || !c->enabled() || c->kind() == ColliderKind::Wheel ||
            c->attachedRigidbody() != this)
            continue;
        Vector3 p = c->ClosestPoint(center);
        float d = (p - center).sqrMagnitude();
        if (d < best) {
            best = d;
            target = p;
        }
    }
    float distance = (target - center).magnitude();
    // Leaving here also keeps the falloff from going negative. With force 100, radius 5 and
    // distance 2 the push is 60.
    if (radius > 0 && distance > radius) return;
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // Only the direction uses the lowered centre; distance and falloff were measured from the real
    // one.
    Vector3 dir = target - (center - Vector3::up() * upwardsModifier);
    // When target and lowered centre coincide there is no direction to normalise, so the push goes
    // straight up.
    dir = dir.sqrMagnitude() > 1e-12f ? dir.normalized() : Vector3::up();
    AddForceAtPosition(dir * (force * falloff), target, mode);
}

Vector3 RigidBody::GetPointVelocity(const Vector3& worldPoint) const {
    // A spin of (0, 2, 0) adds (0, 0, -6) at a point 3 m along +x from the centre of mass.
    return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

Vector3 RigidBody::GetRelativePointVelocity(const Vector3& localPoint) const {
    return GetPointVelocity(transform().TransformPoint(localPoint));
}

void RigidBody::OnEnable() { scene().System<PhysicsWorld>().AddBody(this); }

void RigidBody::OnDisable() {
    if (world_) world_->RemoveBody(this);
}

}  // namespace platform
