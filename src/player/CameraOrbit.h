#pragma once

#include "core/Statics.h"

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/services/StateRegistry.h"

namespace platform {
class Transform;
class SceneObject;
class Image;
}  // namespace platform

// Statics: one line each (see core/Statics.h).
#define CAMERAORBIT_STATICS(X)                                                      \
    X(float, x, 0) /* orbit yaw, degrees */                                         \
    X(float, y, 0) /* orbit pitch, degrees */                                       \
    X(bool, SetAim, false)                                                          \
    X(bool, ResetAim, false)                                                        \
    X(bool, SetDistance, false)                                                     \
    X(bool, ResetDistance, false)                                                   \
    X(float, PrevDistance, 0)                                                       \
    X(float, PrevMin, 0)                                                            \
    X(float, PrevMax, 0)                                                            \
    X(bool, SetPos, false) /* the camera follows the player */                      \
    X(bool, ResetCameraPos, false) /* gliding back to the orbit position */         \
    X(float, ResetCameraVelocity, 0)                                                \
    X(bool, SetOceanCamera, false) /* an ocean exists: keep the view above water */ \
    X(float, FireVector, 0) /* current shot kick, metres */

// The on-foot follow camera: orbits the player at a short distance, turned by the look area,
// pulled in when it sinks towards the player's height, over the shoulder while aiming, kicked
// back by shots, held above the water near the ocean, and glided back to its orbit after the
// player leaves a vehicle or presses Play.
class CameraOrbit : public platform::Behaviour {
public:
    // Aiming view: sideways shift over the shoulder and the orbit distance (metres).
    static constexpr float kAimOffset = 0.28f;
    static constexpr float kAimDistance = 1.15f;

    platform::Ref<platform::Transform> Target;  // the point orbited: the player
    float Distance = 5;                         // current orbit distance, metres
    float xSpeed = 250, ySpeed = 120;           // degrees per unit of look input
    float yMinLimit = -20, yMaxLimit = 80;      // pitch limits, degrees
    float Offset = 1;                           // orbit height, metres above the target
    float AimOffset = 0;                        // 0 .. kAimOffset
    platform::Vector3 AimVectorV3;              // orbit vector in camera space
    platform::Ref<platform::SceneObject> Player;
    platform::Ref<platform::Image> AimTexture;  // the crosshair
    float DistanceY = 0;                        // camera height above the target, 0.1 .. 0.6
    float DistanceMin = 0.7f, DistanceMax = 1.5f;
    platform::Ref<platform::Transform> RotationCube;  // the locked view while LockAim
    bool LockAim = false;
    platform::Quaternion rotation;  // this frame's view
    platform::Vector3 CamPos;       // this frame's orbit position

    BAYSIDE_STATICS(CameraOrbit, CAMERAORBIT_STATICS)

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Continue the orbit from where the camera looks now, gliding back into place.
    void ResetCamera();
    // Continue the orbit from a locked view's Euler pitch and yaw (degrees).
    void SetRotationValues(float rotation_x, float rotation_y);

    // The lowest pitch allowed near the water for a target at height ty (metres): the camera
    // looks down on a player at sea level.
    static float WaterPitchLimit(float ty);

private:
    platform::StateRegistry::Scoped stateReg_;
};
