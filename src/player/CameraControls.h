#pragma once

#include <optional>

#include "core/Statics.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace platform {
class Transform;
}

// Statics: one line each (see core/Statics.h).
#define CAMERACONTROLS_STATICS(X)                                        \
    X(float, CameraX, 0) /* turn input for the cameras */                \
    X(float, CameraY, 0)                                                 \
    X(float, CameraVelocity, 0) /* the camera-speed setting, 0.1 to 3 */ \
    X(float, Multiplier01, 0)   /* further factor, 0.3 to 2 */           \
    X(bool, LockAim, false)     /* an aim lock is active */              \
    X(float, LookRateX, 0)      /* turn from the look axes, degrees/s */ \
    X(float, LookRateY, 0)

// The touch-drag look area. A drag turns into camera turn input that grows with the square
// of the drag per frame, so small finger moves aim finely and fast swipes turn far.
class CameraControls : public platform::Behaviour,
                       public platform::IPointerDownHandler,
                       public platform::IPointerUpHandler {
  public:
    // A drag of this many pixels in one frame with the look lock on releases the lock.
    static constexpr float kUnlockDrag = 24.0f;

    std::optional<int> data;  // the finger on the area (pointer id), or none
    bool SetBool = false;     // a finger is on the area
    platform::Ref<platform::Transform> Player;
    float ScreenW = 1280;  // screen width in pixels, 100 to 4000

    BAYSIDE_STATICS(CameraControls, CAMERACONTROLS_STATICS)

    // Keys and gamepad sticks look through these input axes (-1 to 1, x right, y up; set by
    // the desktop's input mapping). Unlike a drag they turn the camera at a steady rate, so a
    // tap turns as far at 20 frames a second as at 144.
    static constexpr const char* kLookAxisX = "Look X";
    static constexpr const char* kLookAxisY = "Look Y";
    // Degrees per second at full deflection and camera speed 1.
    static constexpr float kLookYawRate = 150.0f, kLookPitchRate = 75.0f;
    // LookRateX, LookRateY: this frame's turn from the look axes, degrees per second (yaw
    // right, pitch up), times CameraVelocity; zero while the look area is off.

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(platform::PointerEventData& eventData) override;
    void OnPointerUp(platform::PointerEventData& eventData) override;
    void ResetInput();

    // The turn input for one frame's drag component d (pixels) on a screen w pixels wide:
    // sign(d) x 100 x (d / w)^2, within -1..1, times 15 x CameraVelocity x Multiplier01.
    static float TurnFromDrag(float d, float w);
    // Applies one frame's drag (pixels): an axis that did not move keeps its last value.
    void ApplyDrag(platform::Vector2 d);
};
