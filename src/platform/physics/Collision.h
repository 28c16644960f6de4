#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace platform {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

// One point of a contact, seen from the receiving side: the normal points from the other
// collider towards this one; separation is negative while the shapes overlap (metres).
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0;
};

// A contact between one of this object's colliders and another collider, handed to
// OnCollisionEnter/Stay/Exit. Exits carry no contact points.
struct Collision {
    Collider* collider = nullptr;       // the other collider
    RigidBody* rigidbody = nullptr;     // the other collider's body, if any
    SceneObject* gameObject = nullptr;  // the other's body object, else its collider object
    Transform* transform = nullptr;
    Collider* thisCollider = nullptr;  // which of this side's colliders was touched
    Vector3 impulse;                   // total impulse on this side in the step (N*s)
    Vector3 relativeVelocity;          // the other side's velocity minus this side's, before the step (m/s)
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

}  // namespace platform
