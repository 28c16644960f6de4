#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

// Called each frame the dragging finger moves.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace platform
