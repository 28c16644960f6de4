#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

// Called when a finger comes over this object or one of its children.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

}  // namespace platform
