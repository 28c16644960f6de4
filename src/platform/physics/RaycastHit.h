#pragma once

#include "platform/math/Vector3.h"

namespace platform {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

// Whether a query reports trigger volumes; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// One query hit. The pointers stay valid until the collider is destroyed.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;  // metres along the query direction
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;

    // The hit object: the rigid body's object when there is a body, else the collider's.
    SceneObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace platform
