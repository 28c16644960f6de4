// The jump button and the reset of both touch inputs.
#include "core/GUIControls.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "player/ThirdPersonUserControl.h"
#include "player/CameraControls.h"
#include "player/ControlScript.h"
#include "player/ThirdPersonCharacter.h"
#include "vehicles/VehicleInputButtons.h"

void GUIControls::OnJumpButtonClick() {
    if (EnterCar || ExitCar || EnterMotor) return;
    if (PlayerC) PlayerC->UpdateJump();
    Jump = true;
}

void GUIControls::ResetInputs() {
    if (CameraControlsRef) CameraControlsRef->ResetInput();
    if (ControlScriptRef) ControlScriptRef->ResetInput();
}

void GUIControls::SetInputButtons(int CarInput) {
    // The motorbike's own buttons come with the motorbike; until then only the car's switch.
    ::SetInputButtons(Canvas.get(), CarInput != 0);
}

// ---- Start-up steps ----

void GUIControls::FindPlayerControllers() {
    if (!Player) return;
    PlayerC = Player->GetComponent<ThirdPersonCharacter>();
    PlayerU = Player->GetComponent<ThirdPersonUserControl>();
}

void GUIControls::HideSteeringStick() {
    if (ControllerGUI) ControllerGUI->SetEnabled(false);
}
