/*
 * Collects input every frame and spends it every physics step. Update latches the jump request,
 * flips the crouch toggle and passes the stick on while aiming; FixedUpdate builds the move vector
 * and hands it to the character together with crouch and jump. The latch carries a jump over
 * frames that have no physics step.
 */
#include "player/ThirdPersonUserControl.h"

#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "platform/animation/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "player/ControlScript.h"
#include "player/ThirdPersonCharacter.h"

using platform::Vector3;

// The crouch toggle is static and would outlive a reload after dying crouched, while the
// weapon side starts standing: every scene starts standing.
void ThirdPersonUserControl::Start() { crouch = false; }

void ThirdPersonUserControl::Update() {
    // A request already held stops the polling; taking a new one clears the shared flag, so one
    // press gives one jump.
    if (!jump) {
        jump = GUIControls::Jump;
        if (jump) GUIControls::Jump = false;
    }
    if (GunIK::CrouchClicked) {
        crouch = !crouch;
        if (crouch) {
            GunIK::SetCrouch = true;
            GunIK::Crouching = true;
        } else {
            GunIK::ResetCrouch = true;
            GunIK::Crouching = false;
        }
        if (auto* a = gameObject().GetComponent<platform::Animator>()) a->SetBool("Crouch", crouch);
        GunIK::CrouchClicked = false;
    }
    if (GunIK::IsAiming) {
        GunMoveInput = Vector3(ControlScript::Input.y, ControlScript::Input.x, GunMoveInput.z);
        if (character) character->MoveV3 = GunMoveInput;
    }
}

void ThirdPersonUserControl::FixedUpdate() {
    // The aiming walk is animated by the hub and moved by root motion alone.
    if (GunIK::IsAiming && !crouch) return;
    v = ControlScript::Input.y;
    h = ControlScript::Input.x;
    const Vector3 camFwd = cam ? cam->forward() : Vector3::forward();
    const Vector3 camRight = cam ? cam->right() : Vector3::right();
    // Dropping y and normalising again keeps the camera's pitch out of the walking speed: a
    // forward of (0, -0.6, 0.8) becomes (0, 0, 1).
    camForward = Vector3::Scale(camFwd, CameraVector).normalized();
    if (!EnterCar) {
        move = camForward * v + camRight * h;
    } else {
        if (!EnterPos) return;
        move = EnterPos->position() - transform().position();
        // The move computed above still goes out in this step; the stick steers again from the
        // next one.
        if (ControlScript::Input.magnitude() > kCancelEntry && GUIControls::CanResetPlayer) {
            EnterCar = false;
            GUIControls::EnterCar = false;
            GUIControls::EnterMotor = false;
            GUIControls::ResetPlayer = true;
        }
    }
    if (character) character->Move(move, crouch, jump);
    jump = false;
}
