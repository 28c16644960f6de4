#pragma once

#include <memory>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/scene/Component.h"

namespace platform {

class PhysicsWorld;
class RigidBody;
struct ColliderSlot;

enum class ColliderKind { Box, Sphere, Capsule, Mesh, Wheel };

// Base of every collider. A collider joins its scene's PhysicsWorld while it is live; with
// no RigidBody above it, it is static (moved when its transform changes), otherwise it is
// part of the nearest body's compound shape. Shape values are in the transform's local
// space; the object's scale applies.
class Collider : public Component {
  public:
    ~Collider() override;

    virtual ColliderKind kind() const = 0;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);

    // Compared by identity; null means the default material.
    const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<PhysicMaterial> m) { sharedMaterial_ = std::move(m); }
    // This collider's own copy of its material, made on first use.
    std::shared_ptr<PhysicMaterial> material();
    void SetMaterial(std::shared_ptr<PhysicMaterial> m) { SetSharedMaterial(std::move(m)); }

    // The body this collider moves with, if any.
    RigidBody* attachedRigidbody() const;
    // World-space box around the shape.
    Bounds bounds() const;
    // Nearest point of the shape to p (p itself when inside). Mesh colliders use their bounds.
    Vector3 ClosestPoint(const Vector3& p) const;

    // The shape's frame in world space: centre (scaled) and rotation of the transform.
    Vector3 shapePosition() const;
    Quaternion shapeRotation() const;
    // Half size of the shape along its own axes, scale applied (metres).
    virtual Vector3 ShapeHalfExtents() const = 0;
    // Centre of that box in the shape's frame (non-zero only for meshes).
    virtual Vector3 ShapeBoxCenter() const { return Vector3::zero(); }
    // Nearest point of the shape to a point given in the shape's frame.
    virtual Vector3 ClosestPointInShape(const Vector3& p) const = 0;
    // Volume with scale applied (m^3); splits a body's mass between its colliders.
    virtual float ShapeVolume() const = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Size, centre or trigger flag changed: the world rebuilds the shape before its next use.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vector3 center_;
    std::shared_ptr<PhysicMaterial> sharedMaterial_;
    bool ownMaterial_ = false;
    PhysicsWorld* world_ = nullptr;
    ColliderSlot* slot_ = nullptr;
    RigidBody* body_ = nullptr;
};

}  // namespace platform
