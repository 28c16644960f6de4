#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

// Called when the pressing finger has moved past the drag threshold.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace platform
