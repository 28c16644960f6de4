#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/services/StateRegistry.h"

namespace platform {
class Camera;
class Transform;
class SceneObject;
class Image;
class Button;
class Slider;
}  // namespace platform

// The sniper scope, on the player: with a rifle selected, the zoom slider switches the view
// to the scope camera at the shoulder, zooms it, turns it with the look area, kicks it up
// after each shot and hands the view back to the follow camera when it closes.
class RifleScript : public platform::Behaviour {
public:
    template <class T>
    using Ref = platform::Ref<T>;

    static constexpr float kClosedFieldOfView = 55;  // degrees; also the widest zoom
    static constexpr float kNarrowFieldOfView = 3;   // degrees, the deepest zoom
    static constexpr float kKickRate = 24;           // kick degrees per second per unit of k

    Ref<platform::Camera> PlayerCamera;  // the follow camera
    Ref<platform::Camera> RifleCamera;   // the scope camera
    Ref<platform::Transform> Player;
    Ref<platform::SceneObject> PlayerController;  // the movement stick
    Ref<platform::SceneObject> RifleGUI;          // the scope overlay
    Ref<platform::SceneObject> WeaponButtons;     // fire and reload
    Ref<platform::Image> AimTexture;
    platform::Vector2 AimTexturePos;
    Ref<platform::Button> AimButton;
    Ref<platform::Slider> RifleSlider;
    float CameraX = 0, CameraY = 0;  // scope yaw and pitch, degrees
    float CameraVelocity = 5;        // turn speed multiplier
    float FireRotation = 0;          // current upward kick, degrees
    bool ResetFireRotation = false;  // the kick is returning
    // Where the scope camera sits: the player's local direction ScopeOffset times ScopeScale.
    platform::Vector3 ScopeOffset{1, 2.6f, 0.5f};
    float ScopeScale = 0.6f;

    static inline bool IsAiming = false;         // the scope is looking
    static inline bool SetFireRotation = false;  // a kick is running (every rifle shot)

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnSliderClick();
    void OnAimButtonClick();
    void OnSetAim();
    void OnResetAim();
    void OnResetAimMissions();

private:
    void Close(bool restoreCrosshair);
    bool listening_ = false;
    platform::StateRegistry::Scoped stateReg_;
};
