#include "player/ControlScript.h"

void ControlScript::Update() {
    if (ResetControls) {
        Input = platform::Vector3{};
        SetBool = false;
        ResetControls = false;
    }
}

void ControlScript::ResetInput() {
    Input = platform::Vector3{};
    InputX = 0;
    SetBool = false;
    ResetControls = false;
}
