#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

// Called when the finger comes up over the object it pressed.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace platform
