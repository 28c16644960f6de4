#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;

// Process-wide physics settings (gravity, layer matrix, trigger default) and queries on
// the active scene's PhysicsWorld. Distances in metres, directions need not be unit length.
class Physics {
  public:
    static constexpr uint32_t AllLayers = 0xffffffffu;
    static constexpr uint32_t IgnoreRaycastLayer = 1u << 2;
    static constexpr uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    // Queries longer than this are cut; keeps Bullet's float maths sane (100 km).
    static constexpr float MaxQueryDistance = 100000.0f;

    // Whether UseGlobal queries report trigger volumes.
    static inline bool queriesHitTriggers = true;
    // When on, every query first pushes moved transforms to the physics world; when off,
    // queries see the poses of the last step (or of the last SyncTransforms call).
    static inline bool autoSyncTransforms = false;

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // 32x32 matrix, symmetric; all layers collide at start.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Bit i set when `layer` collides with layer i.
    static uint32_t GetLayerCollisionMask(int layer);
    // Bumped on every matrix change so worlds can re-filter existing pairs.
    static uint64_t layerMatrixVersion();
    // Gravity, matrix and query flags back to their start values (tests, process start).
    static void ResetSettings();

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = MaxQueryDistance,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = MaxQueryDistance, uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = MaxQueryDistance,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Sweeps ignore colliders the shape already overlaps at its start.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = MaxQueryDistance, uint32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                        RaycastHit& hit, const Quaternion& orientation = Quaternion::identity(),
                        float maxDistance = MaxQueryDistance, uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // point1 and point2 are the centres of the two end spheres.
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                            const Vector3& direction, RaycastHit& hit, float maxDistance = MaxQueryDistance,
                            uint32_t layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, each once, in registration order.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& position, float radius, uint32_t layerMask = AllLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& position, float radius, uint32_t layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Pushes moved transforms of the active scene to its physics world now.
    static void SyncTransforms();

    static bool HitsTriggers(QueryTriggerInteraction q) {
        return q == QueryTriggerInteraction::Collide ||
               (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    }
};

}  // namespace platform
