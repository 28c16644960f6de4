#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"

// On each of the six flight buttons "Helicopter1" to "Helicopter6": a finger over the button
// holds it, a finger leaving it releases it, in HelicopterControls::ControlBools.
class ButtonScript : public platform::Behaviour,
                     public platform::IPointerEnterHandler,
                     public platform::IPointerExitHandler {
public:
    // 1 to 6, from the button's name when left at 0.
    int Index = 0;
    void Start() override;
    void OnPointerEnter(platform::PointerEventData& e) override;
    void OnPointerExit(platform::PointerEventData& e) override;
    // The effect of entering (held) or leaving (released) button `index` 1 to 6.
    static void Press(int index, bool held);
};
