#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

// Called when a finger goes down on a drag handler, before any drag.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

}  // namespace platform
