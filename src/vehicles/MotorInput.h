#pragma once

#include <array>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace platform {
class SceneObject;
}

// One of the motorbike's riding buttons, "Drive", "Stop", "Left" or "Right": a finger on it
// holds its entry of MotorScript::AxisInputs, lifting (or sliding off) lets go.
class MotorInput : public platform::Behaviour,
                   public platform::IPointerDownHandler,
                   public platform::IPointerUpHandler,
                   public platform::IPointerExitHandler {
public:
    bool VerticalAxis = false;  // "Drive" or "Stop"
    std::array<bool, 4> Axis{};  // this button's one entry
    int AxisInt = 0;             // "Drive" 0, "Stop" 1, "Left" 2, "Right" 3

    void Start() override;
    void OnDisable() override;
    void OnPointerDown(platform::PointerEventData& e) override;
    void OnPointerUp(platform::PointerEventData& e) override;
    void OnPointerExit(platform::PointerEventData& e) override;

    // Adds the four riding buttons' behaviour to the children of `canvas` named "Drive", "Stop",
    // "Left" and "Right"; returns how many were found.
    static int AttachTo(platform::SceneObject& canvas);

private:
    int fingers_ = 0;
};
