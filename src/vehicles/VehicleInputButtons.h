#pragma once

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace platform {
class SceneObject;
}

// One of the car's on-screen controls: the gas and brake pedals, the two steering arrows and
// the handbrake. Its value rises 3 per second while a finger holds it (or its keyboard key is
// down) and falls 3 per second otherwise, within [0, 1]; it is 0 whenever the button is
// enabled again.
class VehicleInputButton : public platform::Behaviour,
                           public platform::IPointerDownHandler,
                           public platform::IPointerUpHandler,
                           public platform::IPointerExitHandler {
public:
    enum class Kind { Gas, Brake, Left, Right, Handbrake };
    static constexpr float RampPerSecond = 3.0f;

    Kind kind = Kind::Gas;
    std::string key;  // keyboard key that also holds it ("w", "s", "a", "d", "space"), empty for none
    float value = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(platform::PointerEventData& e) override;
    void OnPointerUp(platform::PointerEventData& e) override;
    void OnPointerExit(platform::PointerEventData& e) override;
    bool pressed() const { return fingers_ > 0; }

    // The value of the live button of that kind (the largest when there are several), 0 if none.
    static float Value(Kind kind);
    static const std::vector<VehicleInputButton*>& live() { return live_; }

    // Adds the button behaviour to the child of `canvas` named `childName` (searched in the
    // whole subtree); null when there is no such child.
    static VehicleInputButton* AttachTo(platform::SceneObject& canvas, const std::string& childName, Kind kind,
                                        std::string key = {});

private:
    int fingers_ = 0;
    static inline std::vector<VehicleInputButton*> live_;
};

// Gives the car's buttons under the vehicle-controls canvas their behaviour, by the HUD's
// names: "GasPedal" (key w), "BrakePedal" (s), "SteerLeftButton" (a), "SteerRightButton" (d), "HandbrakeButton"
// (space). Returns how many were found.
int AttachCarButtons(platform::SceneObject& vehicleCanvas);

// The car's buttons on (carInput true) or off: every VehicleInputButton under the
// vehicle-controls canvas is enabled exactly when carInput is set. (The motorbike's own
// buttons take the opposite state; they belong to the motorbike.)
void SetInputButtons(platform::SceneObject* vehicleCanvas, bool carInput);
