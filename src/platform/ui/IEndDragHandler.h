#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

// Called when the dragging finger comes up.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace platform
