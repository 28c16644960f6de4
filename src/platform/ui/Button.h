#pragma once

#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

// Invokes onClick when a finger goes down and comes up on it while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    // A click from code (script runner, keyboard shortcuts); ignored when not interactable.
    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace platform
