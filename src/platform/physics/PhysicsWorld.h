#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/SceneSystem.h"

namespace platform {

class Scene;
class Collider;
class RigidBody;

// The scene's physics simulation (Bullet underneath), created on demand with
// scene.System<PhysicsWorld>(). Each fixed step: moved transforms go in, wheels push their
// bodies, the world steps, poses come back out, then trigger and contact callbacks run.
// Queries here work like those of Physics but on this world.
class PhysicsWorld final : public SceneSystem {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;
    // Before other systems of the fixed step, so that they see the stepped poses.
    int order() const override { return -1000; }

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 uint32_t layerMask, QueryTriggerInteraction q);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       uint32_t layerMask, QueryTriggerInteraction q);
    bool Linecast(const Vector3& start, const Vector3& end, RaycastHit* hit, uint32_t layerMask,
                  QueryTriggerInteraction q);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                    float maxDistance, uint32_t layerMask, QueryTriggerInteraction q);
    bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit* hit,
                 const Quaternion& orientation, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction q);
    bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                     RaycastHit* hit, float maxDistance, uint32_t layerMask, QueryTriggerInteraction q);
    std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, uint32_t layerMask,
                                         QueryTriggerInteraction q);
    bool CheckSphere(const Vector3& position, float radius, uint32_t layerMask, QueryTriggerInteraction q);
    // Pushes moved transforms and pending collider changes to the simulation now.
    void SyncTransforms();

    // Bodies and collision objects in the simulation (after pending changes are applied).
    int bodyCount() const;
    int collisionObjectCount() const;
    // Fixed steps run so far.
    int64_t stepCount() const;

    // Internal: one per live collider / body, defined in the implementation.
    struct Impl;

  private:
    friend class Collider;
    friend class RigidBody;
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);
    void AddBody(RigidBody* rb);
    void RemoveBody(RigidBody* rb);
    void BodyChanged(RigidBody* rb);

    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
