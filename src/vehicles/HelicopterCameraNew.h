#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Camera;
class RigidBody;
class Transform;
}  // namespace platform

// The chase camera in flight: behind the helicopter at `distance`, `height` above it, turning
// and rising with damping, the view widening with speed. Enabled only while flying.
class HelicopterCameraNew : public platform::Behaviour {
public:
    platform::Ref<platform::Transform> Helicopter;
    platform::Ref<platform::RigidBody> playerRigid;
    float distance = 10;
    float height = 6;
    // Added each step on top of the damped height, so the camera settles defaultHeight /
    // (heightDamping x step) above `height`: 0.05 puts it 1.25 m higher.
    float defaultHeight = 0.05f;
    float heightOffset = 0.75f;
    float heightDamping = 2, rotationDamping = 3;
    float minimumFOV = 50, maximumFOV = 70;
    // The helicopter's model faces its own +x: the camera sits behind that.
    float yawOffset = 90;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    platform::Ref<platform::Camera> camera_;
};
