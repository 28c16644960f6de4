#pragma once

#include "core/Statics.h"

#include <optional>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace platform {
class RectTransform;
class Image;
}  // namespace platform

// Statics: one line each (see core/Statics.h).
#define CONTROLSCRIPT_STATICS(X)                                                      \
    X(bool, SetBool, false) /* a finger holds the stick */                            \
    X(bool, ResetControls, false) /* request to zero the stick */                     \
    X(platform::Vector3, Input, {}) /* deflection, x right, y up, length <= 1, z 0 */ \
    X(bool, SetCarInput, false) /* a vehicle is driven: publish InputX too */         \
    X(float, InputX, 0) /* horizontal deflection for steering */

// The floating movement stick, on the stick's touch area. The stick centres wherever the first
// finger lands; the knob follows the finger up to kRange pixels away. The statics are the
// stick state every other behaviour reads.
class ControlScript : public platform::Behaviour, public platform::IPointerDownHandler, public platform::IPointerUpHandler {
public:
    // Knob travel in screen pixels: a finger this far from the centre gives a full deflection.
    static constexpr float kRange = 50.0f;
    // While aiming, a released stick keeps this fraction of its vector each frame.
    static constexpr float kFadeKeep = 0.6f;

    // The finger that holds the stick (pointer id), or none.
    std::optional<int> data;
    platform::Vector3 StartPos;  // the stick's centre, screen pixels
    platform::Ref<platform::RectTransform> Controller;  // the knob, the scene object "Controller"
    platform::Ref<platform::Image> ControllerImage;
    bool LerpVector = false;  // released while aiming: the vector fades out
    bool SetData = false;     // a finger has touched the area at least once

    static inline const platform::Vector3 TransformVector0{0, 0, 0};
    BAYSIDE_STATICS(ControlScript, CONTROLSCRIPT_STATICS)

    void Start() override;
    void Update() override;
    void OnPointerDown(platform::PointerEventData& eventData) override;
    void OnPointerUp(platform::PointerEventData& eventData) override;
    void ResetInput();

    // Places the knob for a finger at `p` (screen pixels) and sets Input from it.
    void Follow(platform::Vector2 p);

private:
    platform::Vector2 lastFingerPos_;  // where the holding finger was last seen
};
