#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

// Called when the finger goes down on this object (or a child without its own handler).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace platform
