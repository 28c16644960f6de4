#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

// Called when a finger leaves this object and its children, or lifts off it.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace platform
