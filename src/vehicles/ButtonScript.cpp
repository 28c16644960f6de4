#include "vehicles/ButtonScript.h"

#include <string>

#include "platform/scene/SceneObject.h"
#include "vehicles/HelicopterControls.h"

void ButtonScript::Start() {
    if (Index != 0) return;
    const std::string& n = gameObject().name();
    const std::string prefix = "Helicopter";
    if (n.size() == prefix.size() + 1 && n.compare(0, prefix.size(), prefix) == 0) Index = n.back() - '0';
}

void ButtonScript::Press(int index, bool held) {
    if (index < 1 || index > 6) return;
    auto& c = HelicopterControls::ControlBools;
    // Buttons come in pairs (climb/descend, yaw left/right, tilt forward/back); each button has
    // a held and a released flag, and pressing one clears its partner's.
    const size_t own = static_cast<size_t>((index - 1) * 2);
    const size_t pair = own - (own % 4);
    const size_t other = (own == pair) ? pair + 2 : pair;
    if (held) {
        c[own] = true;
        c[own + 1] = false;
        c[other] = false;
        c[other + 1] = false;
    } else {
        c[own] = false;
        c[own + 1] = true;
    }
}

void ButtonScript::OnPointerEnter(platform::PointerEventData&) {
    if (Index == 0) Start();
    Press(Index, true);
}

void ButtonScript::OnPointerExit(platform::PointerEventData&) {
    if (Index == 0) Start();
    Press(Index, false);
}
