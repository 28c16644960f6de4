#pragma once

#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace platform {

class Graphic;

// One graphic under a screen point.
struct RaycastResult {
    Ref<SceneObject> gameObject;
    Graphic* graphic = nullptr;  // valid during the frame it was found in
    int sortingOrder = 0;        // of its canvas
    int depth = 0;               // draw position; higher is on top
    Vector2 screenPosition;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace platform
