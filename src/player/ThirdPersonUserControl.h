#pragma once

#include "core/Statics.h"

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Transform;
}
class ThirdPersonCharacter;

// Statics: one line each (see core/Statics.h).
#define THIRDPERSONUSERCONTROL_STATICS(X)          \
    X(bool, crouch, false) /* the crouch toggle */

// Turns the stick into a world-space move relative to the camera, or, while the player walks
// to a vehicle door, into a move towards the entry point; hands it to the character every
// physics step. Also takes the jump request and the crouch toggle.
class ThirdPersonUserControl : public platform::Behaviour {
public:
    // Pushing the stick this far cancels a walk to a vehicle while that is still allowed.
    static constexpr float kCancelEntry = 0.5f;

    platform::Ref<ThirdPersonCharacter> character;
    platform::Ref<platform::Transform> cam;  // the game camera
    platform::Vector3 camForward, move;
    bool jump = false;  // latched jump request
    BAYSIDE_STATICS(ThirdPersonUserControl, THIRDPERSONUSERCONTROL_STATICS)
    platform::Ref<platform::Transform> EnterPos;  // the entry point walked to while EnterCar
    bool EnterCar = false;
    float h = 0, v = 0;  // stick x and y
    static inline const platform::Vector3 CameraVector{1, 0, 1};
    platform::Vector3 GunMoveInput;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
};
