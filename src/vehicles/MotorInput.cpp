/*
 * Keeps one shared riding flag true while at least one finger rests on its button, counting
 * fingers so that the first to lift does not release it for the second.
 */
#include "vehicles/MotorInput.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "vehicles/MotorScript.h"

void MotorInput::Start() {
    Axis = {};
    Axis[static_cast<size_t>(AxisInt)] = true;
    VerticalAxis = AxisInt <= 1;
    MotorScript::AxisInputs = {};
}

void MotorInput::OnDisable() {
    // A button switched off under a finger may get no lift event, so its flag is let go here.
    if (fingers_ > 0) MotorScript::AxisInputs[static_cast<size_t>(AxisInt)] = false;
    fingers_ = 0;
}

void MotorInput::OnPointerDown(platform::PointerEventData&) {
    ++fingers_;
    MotorScript::AxisInputs[static_cast<size_t>(AxisInt)] = true;
}

void MotorInput::OnPointerUp(platform::PointerEventData&) {
    // Stops at 0, because a finger that slides off and then lifts can report both events.
    fingers_ = std::max(0, fingers_ - 1);
    if (fingers_ == 0) MotorScript::AxisInputs[static_cast<size_t>(AxisInt)] = false;
}

// A thumb sliding off the button lets go of it.
void MotorInput::OnPointerExit(platform::PointerEventData& e) { OnPointerUp(e); }

int MotorInput::AttachTo(platform::SceneObject& canvas) {
    static const char* names[4] = {"Drive", "Stop", "Left", "Right"};
    int found = 0;
    for (int i = 0; i < 4; ++i) {
        platform::Transform* t = canvas.transform().Find(names[i]);
        if (!t) {
            for (platform::Transform* c : canvas.transform().children())
                if ((t = c->Find(names[i]))) break;
        }
        if (!t) continue;
        auto* b = t->gameObject().AddComponent<MotorInput>();
        b->AxisInt = i;
        // Added disabled: whoever shows the buttons must enable them.
        b->SetEnabled(false);
        ++found;
    }
    return found;
}
