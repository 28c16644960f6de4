#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animator;
class SceneObject;
class Transform;
}  // namespace platform

// On a driver or a rider: the hands on the door handle or the handlebars, and a rider's step
// off the motorbike.
class NPCAnimator : public platform::Behaviour {
public:
    platform::Ref<platform::Transform> DoorHandle, MotorR, MotorL;
    bool Set = false, Motor = false, DidSetAnimator = false, SetIK = false, ExitMotor = false, Shot = false;
    float AnimatorTimer = 0.1f, CurrentAnimationTimer = 0.3f, ExitTimer = 0;
    platform::Ref<platform::Transform> ExitPos;
    platform::Ref<platform::SceneObject> Vehicle;  // the motorbike
    float AnimationFloat = 0;  // the riding pose

    void Start() override;
    void Update() override;
    void OnAnimatorIK(int layer) override;

private:
    platform::Animator* animator_ = nullptr;
};
