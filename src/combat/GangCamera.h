#pragma once

#include <array>

#include "core/Statics.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Camera;
class SceneObject;
}  // namespace platform

#define GANGCAMERA_STATICS(X) X(bool, EnableButtons, true) /* nothing else reads it */

// A development overview, keyboard only: V glides the game camera up to a view of the whole
// city from above, J glides it back to where it was and hands it to its follow behaviour.
class GangCamera : public platform::Behaviour {
public:
    BAYSIDE_STATICS(GangCamera, GANGCAMERA_STATICS)

    // Everything drawn but layers 14 to 17 while over the city.
    static constexpr int kOverviewMask = -245761;

    platform::Ref<platform::Camera> MainCamera;
    bool SwitchCamera = false, ReturnCamera = false;  // moving to the overview, moving back
    platform::Vector3 StartPos, StartRot;
    platform::Vector3 TargetPos{-24, 150, -85}, TargetRot{90, 90, 0};
    std::array<float, 3> CurrentPos{}, CurrentRot{};
    std::array<bool, 4> DidSetPos{};  // x, y, z and all
    std::array<bool, 3> DidSetRot{};
    std::array<bool, 2> CameraBools{};  // the orbit camera, the vehicle camera was driving
    float SwitchVelocity = 0.01f;       // blend weight at the start of a glide
    float SwitchVelocityFloat = 0;      // the running weight
    platform::Ref<platform::SceneObject> Canvas1, Canvas2, Arrow;

    void Update() override;

private:
    void Begin();
    // One frame of a glide toward `pos`/`rot`; true on arrival.
    bool Glide(const platform::Vector3& pos, const platform::Vector3& rot);
    uint32_t savedMask_ = 0xffffffffu;
};
