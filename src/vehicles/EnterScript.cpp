/*
 * Q starts a one-way sequence: the object is parented to the target, waits for the timer, then
 * moves and turns a little each frame towards the target pose. OnAnimatorIK reads the same flag
 * and timer but starts at 0.1 s left, so the hands take hold just before the body moves.
 */
#include "vehicles/EnterScript.h"

#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

using platform::Vector3;

void EnterScript::Start() {
    animator_ = gameObject().GetComponent<platform::Animator>();
    Timer = 0.3f;
}

void EnterScript::Update() {
    if (platform::Input::GetKeyDown("q") && !Entering) {
        Entering = true;
        if (animator_) animator_->SetBool("t", true);
        if (Target) transform().SetParent(Target.get(), true);
    }
    if (!Entering) return;
    const float dt = platform::Time::deltaTime();
    Timer -= dt;
    if (Timer > 0 || !TargetPos) return;
    // A step of dt means one metre a second.
    transform().SetPosition(Vector3::MoveTowards(transform().position(), TargetPos->position(), dt));
    const Vector3 look = Vector3::Lerp(transform().forward(), TargetPos->forward(), dt * 4);
    // Blending two opposite directions can pass through a zero vector, which has no direction to
    // look along, so that frame keeps the old rotation.
    if (look.sqrMagnitude() > 1e-6f) transform().SetRotation(platform::Quaternion::LookRotation(look));
}

void EnterScript::OnAnimatorIK(int) {
    if (!Entering || Timer > 0.1f || !animator_ || !RightIK || !LeftIK) return;
    using platform::AvatarIKGoal;
    for (auto g : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand}) {
        animator_->SetIKPositionWeight(g, 1);
        animator_->SetIKRotationWeight(g, 1);
    }
    animator_->SetIKPosition(AvatarIKGoal::RightHand, RightIK->position());
    animator_->SetIKRotation(AvatarIKGoal::RightHand, RightIK->rotation());
    animator_->SetIKPosition(AvatarIKGoal::LeftHand, LeftIK->position());
    animator_->SetIKRotation(AvatarIKGoal::LeftHand, LeftIK->rotation());
}
