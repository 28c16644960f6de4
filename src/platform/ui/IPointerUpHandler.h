#pragma once

#include "platform/ui/PointerEventData.h"

namespace platform {

// Called when the finger that pressed this object comes up, wherever it is.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace platform
