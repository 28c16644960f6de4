/*
 * Keeps the process-wide gravity and layer matrix, and forwards queries to the physics world of
 * the active scene. Each query looks that world up anew, so it follows scene changes; without a
 * scene or world it reports no hit or an empty list. Overloads without a RaycastHit pass null for
 * the result. Changes to the layer matrix raise a version number that others can compare with the
 * one they last saw.
 */
#include "platform/physics/Physics.h"

#include <array>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace platform {

namespace {
struct Settings {
    Vector3 gravity{0, -9.81f, 0};
    // One row per layer: bit i of masks[n] is set while layers n and i collide.
    std::array<uint32_t, 32> masks;
    uint64_t version = 1;
    Settings() { masks.fill(0xffffffffu); }
};
Settings& S() {
    // Built on first use, so code that runs during static initialisation can already read or
    // change the settings.
    static Settings s;
    return s;
}
PhysicsWorld* ActiveWorld() {
    Scene* s = SceneManager::GetActiveScene();
    // Null both when no scene is active and when the scene has no PhysicsWorld; callers test for
    // it before forwarding.
    return s ? s->FindSystem<PhysicsWorld>() : nullptr;
}
// Guards the array index and also the shift, as shifting a 32-bit value by 32 or more, or by a
// negative count, is undefined.
bool ValidLayer(int l) { return l >= 0 && l < 32; }
}  // namespace

SceneObject* RaycastHit::gameObject() const {
    // The body's object comes first, so a hit on a child collider of a compound body reports the
    // object that moves.
    if (rigidbody) return &rigidbody->gameObject();
    return collider ? &collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    SceneObject* o = gameObject();
    return o ? &o->transform() : nullptr;
}

Vector3 Physics::gravity() { return S().gravity; }
void Physics::SetGravity(const Vector3& g) { S().gravity = g; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    auto& m = S().masks;
    if (ignore) {
        // Both rows change together to keep the matrix symmetric. Ignoring 3 and 5 from the start
        // state leaves masks[3] at 0xffffffdf and masks[5] at 0xfffffff7.
        m[size_t(a)] &= ~(1u << b);
        m[size_t(b)] &= ~(1u << a);
    } else {
        m[size_t(a)] |= 1u << b;
        m[size_t(b)] |= 1u << a;
    }
    // Raised for every valid call, even when the bits were already as asked.
    ++S().version;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (S().masks[size_t(a)] & (1u << b)) == 0;
}

uint32_t Physics::GetLayerCollisionMask(int layer) {
    return ValidLayer(layer) ? S().masks[size_t(layer)] : 0;
}

uint64_t Physics::layerMatrixVersion() { return S().version; }

void Physics::ResetSettings() {
    S().gravity = {0, -9.81f, 0};
    S().masks.fill(0xffffffffu);
    // Counts on rather than returning to 1, so that a reader holding an earlier version still
    // notices the reset.
    ++S().version;
    queriesHitTriggers = true;
    autoSyncTransforms = false;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction q) {
    PhysicsWorld* w = ActiveWorld();
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction q) {
    PhysicsWorld* w = ActiveWorld();
    return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction q) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, q) : std::vector<RaycastHit>{};
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, uint32_t layerMask,
                       QueryTriggerInteraction q) {
    PhysicsWorld* w = ActiveWorld();
    return w && w->Linecast(start, end, nullptr, layerMask, q);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggerInteraction q) {
    PhysicsWorld* w = ActiveWorld();
    return w && w->Linecast(start, end, &hit, layerMask, q);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction q) {
    PhysicsWorld* w = ActiveWorld();
    return w && w->SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, q);
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit& hit, const Quaternion& orientation, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction q) {
    PhysicsWorld* w = ActiveWorld();
    return w && w->BoxCast(center, halfExtents, direction, &hit, orientation, maxDistance, layerMask, q);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                          QueryTriggerInteraction q) {
    PhysicsWorld* w = ActiveWorld();
    return w && w->CapsuleCast(point1, point2, radius, direction, &hit, maxDistance, layerMask, q);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction q) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->OverlapSphere(position, radius, layerMask, q) : std::vector<Collider*>{};
}

bool Physics::CheckSphere(const Vector3& position, float radius, uint32_t layerMask,
                          QueryTriggerInteraction q) {
    PhysicsWorld* w = ActiveWorld();
    return w && w->CheckSphere(position, radius, layerMask, q);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = ActiveWorld()) w->SyncTransforms();
}

}  // namespace platform
