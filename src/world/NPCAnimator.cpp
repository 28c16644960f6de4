/*
 * Holds a vehicle occupant's hands in place through IK and takes a motorbike rider from the riding
 * pose to standing armed on the road. For a rider, OnAnimatorIK sets DidSetAnimator once the hands
 * are placed; only then does Update freeze the pose and switch off both the animator and itself.
 * ExitMotor starts the step-off, which clears SetIK, and with SetIK false Update waits for the
 * fighting pose before it enables the weapon and the character script. An occupant without Motor
 * uses only the door handle part.
 */
#include "world/NPCAnimator.h"

#include "combat/CharacterWeapon.h"
#include "core/GUIControls.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "world/CharacterScript.h"
#include "world/NPCScript.h"

using namespace platform;

namespace {
constexpr float kStepOffDelay = 0.15f;  // seconds before a rider starts to step off
constexpr float kStepOffTime = 0.7f;    // seconds to get clear of the motorbike
constexpr float kStepOffSpeed = 0.7f;   // m/s
}  // namespace

void NPCAnimator::Start() {
    animator_ = GetComponent<Animator>();
    // IK needs a complete set of targets: a door handle, or a motorbike with both grips.
    Set = DoorHandle || (Motor && MotorR && MotorL);
    if (Motor && animator_) {
        animator_->SetFloat("MotorAnimationFloat", AnimationFloat);
        animator_->Play("MotorAnimation");
    }
    AnimatorTimer = 0.1f;
    SetIK = true;
    CurrentAnimationTimer = 0.3f;
}

void NPCAnimator::OnAnimatorIK(int) {
    if (!Set || !animator_) return;
    if (!Motor) {
        if (!DoorHandle) return;
        // Weight 1 puts the hand fully on the target and overrides the clip.
        animator_->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
        animator_->SetIKRotationWeight(AvatarIKGoal::LeftHand, 1);
        animator_->SetIKPosition(AvatarIKGoal::LeftHand, DoorHandle->position());
        animator_->SetIKRotation(AvatarIKGoal::LeftHand, DoorHandle->rotation());
    } else if (SetIK && MotorR && MotorL) {
        const std::pair<AvatarIKGoal, Transform*> hands[] = {{AvatarIKGoal::RightHand, MotorR.get()},
                                                             {AvatarIKGoal::LeftHand, MotorL.get()}};
        for (auto [goal, t] : hands) {
            animator_->SetIKPositionWeight(goal, 1);
            animator_->SetIKRotationWeight(goal, 1);
            animator_->SetIKPosition(goal, t->position());
            animator_->SetIKRotation(goal, t->rotation());
        }
        // Tells Update that the hands are on the grips, so the pose may be frozen.
        DidSetAnimator = true;
    }
}

void NPCAnimator::Update() {
    const float dt = Time::deltaTime();
    // Takes priority over the pose checks, which wait until the step-off is over.
    if (ExitMotor) {
        ExitTimer += dt;
        if (ExitTimer > kStepOffDelay && ExitPos) {
            // Aims half a metre to the rider's own left of ExitPos. Movement lasts from 0.15 to
            // 0.7 s at 0.7 m/s, so the rider covers at most about 0.4 m, less if the target is
            // nearer.
            const Vector3 to = ExitPos->position() + transform().TransformDirection(Vector3::left()) * 0.5f;
            transform().SetPosition(Vector3::MoveTowards(transform().position(), to, kStepOffSpeed * dt));
        }
        if (ExitTimer > kStepOffTime) {
            // The box stays off until the step is finished, so that it does not collide with the
            // bike on the way.
            if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(true);
            // Clear of the bike and solid: from here it stands on the road under its own weight.
            if (auto* body = GetComponent<RigidBody>()) {
                body->SetIsKinematic(false);
                body->SetUseGravity(true);
            }
            if (Vehicle)
                if (auto* bike = Vehicle->GetComponent<NPCScript>()) {
                    // The bike can be entered only now that the rider is clear of it.
                    bike->CanEnter = true;
                    bike->CanEnterMotor = true;
                }
            ExitMotor = false;
            SetIK = false;  // on foot now: the next checks look for the fighting pose
            CurrentAnimationTimer = 0.3f;
            // Made to get off by the player, not shot off: the player takes the bike.
            if (!Shot && Vehicle && GUIControls::CurrentPlayer.get() == Vehicle.get() && !GUIControls::VehicleControlling)
                if (GUIControls* hub = GUIControls::Find()) hub->OnEnterMotorNPC();
        }
        return;
    }
    if (!Motor || !animator_) return;
    if (DidSetAnimator && SetIK) {
        AnimatorTimer -= dt;
        if (AnimatorTimer <= 0) {
            animator_->Play("MotorAnimation");
            // The animator is switched off only once it reports the riding state; until then Play
            // is repeated each frame, because freezing earlier would hold the wrong pose.
            if (animator_->GetCurrentAnimatorStateInfo(0).IsName("MotorAnimation")) {
                SetIK = false;
                animator_->SetEnabled(false);
                SetEnabled(false);
            }
        }
        return;
    }
    // Looks for the fighting pose 0.3 s after the step-off, then every 0.1 s. Until it is reached
    // the weapon and CharacterScript are left alone, so the rider does not fight in the middle of
    // getting off.
    if (!SetIK) {
        CurrentAnimationTimer -= dt;
        if (CurrentAnimationTimer <= 0) {
            CurrentAnimationTimer = 0.1f;
            if (animator_->GetCurrentAnimatorStateInfo(0).IsName("Grounded Weapon")) {
                if (auto* w = GetComponent<CharacterWeapon>()) w->SetEnabled(true);
                if (auto* c = GetComponent<CharacterScript>()) c->SetEnabled(true);
                if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(true);
                if (auto* ball = GetComponentInChildren<SphereCollider>(true)) ball->SetEnabled(false);
                animator_->applyRootMotion = false;
                // The hand-over is done, so this component stops updating.
                SetEnabled(false);
            }
        }
    }
}
