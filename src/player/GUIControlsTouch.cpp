// The jump button and the reset of both touch inputs.
#include "core/GUIControls.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "player/ThirdPersonUserControl.h"
#include "player/CameraControls.h"
#include "player/ControlScript.h"
#include "player/ThirdPersonCharacter.h"
#include "vehicles/MotorInput.h"
#include "vehicles/MotorScript.h"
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
    ::SetInputButtons(Canvas.get(), CarInput != 0);
    if (!Canvas) return;
    // One set shows at a time: the car's pedals and arrows, or the motorbike's four buttons.
    for (VehicleInputButton* b : Canvas->GetComponentsInChildren<VehicleInputButton>(true))
        b->gameObject().SetActive(CarInput != 0);
    // "Left" and "Right" only with the buttons steering; with stick steering the stick shows.
    for (MotorInput* m : Canvas->GetComponentsInChildren<MotorInput>(true)) {
        const bool show = CarInput == 0 && (m->AxisInt <= 1 || MotorScript::KeyTurning);
        m->gameObject().SetActive(show);
        m->SetEnabled(show);
    }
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
