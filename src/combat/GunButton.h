#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

// On the fire button: held down, the weapon fires at its rate.
class GunButton : public platform::Behaviour, public platform::IPointerDownHandler, public platform::IPointerUpHandler {
public:
    void OnPointerDown(platform::PointerEventData& eventData) override;
    void OnPointerUp(platform::PointerEventData& eventData) override;
    void OnDisable() override;
};
