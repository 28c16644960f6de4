/*
 * Holds what collider shapes share: settings, material, placement and membership of a physics
 * world. Setters that alter the shape skip equal values and otherwise notify the world through
 * ShapeChanged, which does nothing while world_ is null. World-space queries combine the
 * transform's pose with the virtual shape methods.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

namespace platform {

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& c) {
    if (c.x == center_.x && c.y == center_.y && c.z == center_.z) return;
    center_ = c;
    ShapeChanged();
}

std::shared_ptr<PhysicMaterial> Collider::material() {
    if (!ownMaterial_) {
        auto copy = sharedMaterial_ ? std::make_shared<PhysicMaterial>(*sharedMaterial_)
                                    : std::make_shared<PhysicMaterial>("Default (Instance)");
        if (sharedMaterial_) copy->name = sharedMaterial_->name + " (Instance)";
        // The copy takes the shared slot, so contacts read the instance from now on and other
        // holders of the old material are unaffected.
        sharedMaterial_ = copy;
        ownMaterial_ = true;
    }
    return sharedMaterial_;
}

RigidBody* Collider::attachedRigidbody() const {
    // Inside a world the cached body_ answers; outside it the hierarchy is searched.
    if (world_) return body_;
    return GetComponentInParent<RigidBody>();
}

Vector3 Collider::shapePosition() const { return transform().TransformPoint(center_); }

Quaternion Collider::shapeRotation() const { return transform().rotation(); }

Bounds Collider::bounds() const {
    Quaternion q = shapeRotation();
    Vector3 he = ShapeHalfExtents();
    Vector3 ax = q * Vector3::right(), ay = q * Vector3::up(), az = q * Vector3::forward();
    // Projects the rotated box onto the world axes. Half extents (1, 1, 1) turned 45 degrees about
    // z reach 0.707 + 0.707 = 1.414 along x.
    Vector3 ext{std::fabs(ax.x) * he.x + std::fabs(ay.x) * he.y + std::fabs(az.x) * he.z,
                std::fabs(ax.y) * he.x + std::fabs(ay.y) * he.y + std::fabs(az.y) * he.z,
                std::fabs(ax.z) * he.x + std::fabs(ay.z) * he.y + std::fabs(az.z) * he.z};
    Bounds b;
    b.center = shapePosition() + q * ShapeBoxCenter();
    b.extents = ext;
    return b;
}

Vector3 Collider::ClosestPoint(const Vector3& p) const {
    Quaternion q = shapeRotation();
    Vector3 origin = shapePosition();
    // Only position and rotation are undone, because the shape methods already work in scaled
    // metres.
    Vector3 local = Quaternion::Inverse(q) * (p - origin);
    return origin + q * ClosestPointInShape(local);
}

void Collider::OnEnable() { scene().System<PhysicsWorld>().AddCollider(this); }

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(this);
}

void Collider::ShapeChanged() {
    if (world_) world_->ColliderChanged(this);
}

}  // namespace platform
