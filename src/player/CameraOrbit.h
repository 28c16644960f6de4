#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Transform;
class SceneObject;
}

// The on-foot follow camera. Fields and statics are the shared camera state; the orbit itself
// is minimal for now: the follow-camera feature fills it in later.
class CameraOrbit : public platform::Behaviour {
public:
    platform::Ref<platform::Transform> Target;
    platform::Ref<platform::SceneObject> Player;
    float Distance = 5;
    float xSpeed = 250, ySpeed = 120;
    float yMinLimit = -20, yMaxLimit = 80;  // pitch limits, degrees
    float Offset = 1;                        // orbit height component
    float AimOffset = 0;
    float DistanceMin = 0.7f, DistanceMax = 1.5f;

    static inline float x = 0, y = 0;  // orbit yaw and pitch, degrees
    static inline bool SetAim = false, ResetAim = false;
    static inline bool SetDistance = false, ResetDistance = false;
    static inline float PrevDistance = 0, PrevMin = 0, PrevMax = 0;
    static inline bool SetPos = false;          // the camera follows the player
    static inline bool ResetCameraPos = false;  // gliding back to the orbit position
    static inline float ResetCameraVelocity = 0;
    static inline bool SetOceanCamera = false;
    static inline float FireVector = 0;

    void Start() override;
    void LateUpdate() override;
    void ResetCamera();
};
