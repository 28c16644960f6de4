// The jump button and the reset of both touch inputs.
#include "core/GUIControls.h"
#include "player/CameraControls.h"
#include "player/ControlScript.h"
#include "player/ThirdPersonCharacter.h"

void GUIControls::OnJumpButtonClick() {
    if (EnterCar || ExitCar || EnterMotor) return;
    if (PlayerC) PlayerC->UpdateJump();
    Jump = true;
}

void GUIControls::ResetInputs() {
    if (CameraControlsRef) CameraControlsRef->ResetInput();
    if (ControlScriptRef) ControlScriptRef->ResetInput();
}
