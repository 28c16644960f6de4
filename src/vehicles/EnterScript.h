#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animator;
class Transform;
}  // namespace platform

// Trying the car entry with a keyboard where the scene places it: Q parents the object to
// `Target` and moves it to `TargetPos`, the hands held at `RightIK` and `LeftIK`.
class EnterScript : public platform::Behaviour {
public:
    platform::Ref<platform::Transform> Target, TargetPos, RightIK, LeftIK;
    bool Entering = false;
    float Timer = 0.3f;  // seconds before it moves

    void Start() override;
    void Update() override;
    void OnAnimatorIK(int layer) override;

private:
    platform::Ref<platform::Animator> animator_;
};
