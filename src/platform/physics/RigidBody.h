#pragma once

#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

class PhysicsWorld;
struct BodySlot;

enum class ForceMode {
    Force,          // N, scaled by the step and the mass
    Acceleration,   // m/s^2, scaled by the step, ignores mass
    Impulse,        // N*s, scaled by the mass
    VelocityChange  // m/s, ignores mass
};

// Freeze flags, combined with |: positions along world axes, rotations about the body's
// own axes.
struct RigidbodyConstraints {
    enum : uint32_t {
        None = 0,
        FreezePositionX = 1u << 1,
        FreezePositionY = 1u << 2,
        FreezePositionZ = 1u << 3,
        FreezeRotationX = 1u << 4,
        FreezeRotationY = 1u << 5,
        FreezeRotationZ = 1u << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };
};

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// A simulated body. Colliders on this object and its children (down to the next body)
// form one compound shape. Forces and impulses are collected and applied at the next
// physics step; velocities read back what the last step produced (or what was set).
class RigidBody : public Component {
  public:
    ~RigidBody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);
    // Linear drag (1/s): each step velocity is divided by (1 + drag * dt).
    float drag() const { return drag_; }
    void SetDrag(float d) { drag_ = d < 0 ? 0 : d; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }

    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v);
    // rad/s about world axes.
    Vector3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& w);
    // rad/s; default 7 as in the engine the game was tuned on.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w) { maxAngularVelocity_ = w < 0 ? 0 : w; }

    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t c);
    bool freezeRotation() const {
        return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
    }
    void SetFreezeRotation(bool on) {
        SetConstraints(on ? (constraints_ | RigidbodyConstraints::FreezeRotation)
                          : (constraints_ & ~uint32_t(RigidbodyConstraints::FreezeRotation)));
    }
    // Stored only: the renderer draws at the stepped pose.
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
    CollisionDetectionMode collisionDetectionMode() const { return ccdMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode m);

    // Local to the object (unscaled); computed from the colliders until set.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Diagonal inertia in the body's frame (kg*m^2), from the colliders and the mass.
    Vector3 inertiaTensor() const { return inertia_; }
    void ResetInertiaTensor();

    bool IsSleeping() const { return sleeping_; }
    void WakeUp();
    void Sleep();

    // The body's pose is its object's transform.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    // Kinematic bodies move there during the next step (pushing what they meet);
    // dynamic bodies are placed there.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& f, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& f, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& t, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& t, ForceMode mode = ForceMode::Force);
    // Pushes away from `position`, falling off linearly to nothing at `radius` (0 = no
    // falloff), applied at the body's nearest collider point; upwardsModifier lowers the
    // apparent centre (metres) so that objects are lifted.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    enum Dirty : uint32_t {
        DirtyMass = 1,
        DirtyKind = 2,
        DirtyVelocity = 4,
        DirtyAngular = 8,
        DirtyConstraints = 16,
        DirtyGravity = 32,
        DirtyCcd = 64,
        DirtyWake = 128,
        DirtySleep = 256,
    };
    void Touch(uint32_t bits);

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    uint32_t constraints_ = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode ccdMode_ = CollisionDetectionMode::Discrete;
    Vector3 centerOfMass_;
    bool customCenterOfMass_ = false;
    Vector3 inertia_ = Vector3::one();
    bool sleeping_ = false;
    uint32_t dirty_ = 0;

    // Collected until the next step, world space.
    Vector3 force_, torque_;            // N, N*m
    Vector3 accel_, angularAccel_;      // m/s^2, rad/s^2
    Vector3 impulse_, angularImpulse_;  // N*s, N*m*s
    Vector3 deltaV_, deltaW_;           // m/s, rad/s
    bool hasMoveTarget_ = false, hasRotateTarget_ = false;
    Vector3 moveTarget_;
    Quaternion rotateTarget_;

    PhysicsWorld* world_ = nullptr;
    BodySlot* slot_ = nullptr;
};

}  // namespace platform
