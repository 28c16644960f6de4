#pragma once

#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RaycastResult.h"

namespace platform {

// The state of one pointer (finger) as the event system sees it, handed to every pointer
// handler. Positions are screen pixels, origin bottom-left.
struct PointerEventData {
    enum class InputButton { Left, Right, Middle };

    int pointerId = 0;  // the finger id from Input
    Vector2 position;
    Vector2 delta;          // movement since the previous frame, pixels
    Vector2 pressPosition;  // where the finger went down
    InputButton button = InputButton::Left;  // touches are all Left

    Ref<SceneObject> pointerEnter;     // object the finger is over (the hit object itself)
    Ref<SceneObject> pointerPress;     // object that took the press (down or click handler)
    Ref<SceneObject> rawPointerPress;  // hit object at the press
    Ref<SceneObject> pointerDrag;      // object that takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    bool dragging = false;
    // Whether a drag needs the finger to travel the event system's threshold first; drag
    // handlers that track the finger exactly (sliders) clear it on the potential drag.
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;  // unscaled seconds of the last press

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

}  // namespace platform
