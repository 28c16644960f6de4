#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"

namespace platform {
class Scene;
}

namespace app {

// Gives desktop players every action a touch player has. The mouse's left button is finger 0;
// touch screens give fingers 1-9; keys and the gamepad hold virtual fingers (ids 20 and up) on
// the on-screen controls, found by name, exactly where a thumb would go:
//
//   W A S D / left stick / d-pad   finger held on "StickArea", pushed towards the direction
//                                  (W and S hold "GasPedal" / "BrakePedal" while those show,
//                                  A and D hold "SteerLeftButton" / "SteerRightButton" while those show)
//   arrow keys / right stick       the look axes of CameraControls, a steady turn rate, while
//                                  "LookArea" takes touches
//   right mouse drag               finger dragged across "LookArea"
//   right mouse click, LT          "AimButton"        left ctrl, RT         "FireButton"
//   space, A                       "HandbrakeButton" while it shows, else "JumpButton"
//   F, Y                           "SwitchCarButton"  escape, start         "PauseButton", or while a
//                                                     menu shows its "X"/"SettingsX" close or "PauseResume"
//   C, right stick click           "CameraButton"     Q, X                  "WeaponButton"
//   R, B                           "ReloadButton"     left shift, left stick click  "CrouchButton"
//
// While riding a motorbike W/S/A/D and the left stick hold "Drive", "Stop", "Left", "Right". In the
// helicopter: space, A, RT climb ("Helicopter1"); left shift, left stick click, LT descend
// ("Helicopter2"); A/D and the left stick yaw ("Helicopter3"/"Helicopter4"); W/S, d-pad and the
// left stick tilt forward and back ("Helicopter5"/"Helicopter6"); left ctrl and RB fire
// ("HelicopterFire").
// While driving (the gas pedal shows) RT and LT press the pedals instead of fire and aim.
// Raw events may arrive at any time; Update(), once per frame before the frame runs, turns the
// held state into Input feeds.
class InputMapping {
public:
    enum class PadButton {
        A, B, X, Y, LeftShoulder, RightShoulder, LeftStick, RightStick, Start, Back,
        DpadUp, DpadDown, DpadLeft, DpadRight
    };
    // Sticks in [-1, 1] with y up; triggers in [0, 1].
    enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

    static constexpr int kMouseFinger = 0;
    static constexpr int kStickFinger = 20;
    static constexpr int kLookFinger = 21;
    static constexpr int kFirstButtonFinger = 22;

    InputMapping();

    // Keys by the engine's lower-case names ("w", "space", "left ctrl", "up").
    void SetKey(const std::string& key, bool down);
    void SetPadButton(PadButton b, bool down);
    void SetPadAxis(PadAxis a, float value);
    // Mouse buttons 1 left, 3 right; positions in screen pixels, origin bottom-left.
    void MouseDown(int button, platform::Vector2 pos);
    void MouseUp(int button, platform::Vector2 pos);
    void MouseMove(platform::Vector2 pos, platform::Vector2 delta);
    // Touch-screen fingers by the device's own ids.
    void TouchDown(int64_t deviceFinger, platform::Vector2 pos);
    void TouchMove(int64_t deviceFinger, platform::Vector2 pos);
    void TouchUp(int64_t deviceFinger);

    // Feeds the fingers for the next frame. `dt` is the real time since the last call.
    void Update(platform::Scene* scene, float dt);
    // Lifts every finger (window lost focus, scene changed).
    void ReleaseAll();

    // For the overlay and tests: which named control a virtual finger holds, "" when none.
    std::string HeldTarget(int fingerId) const;

private:
    struct Hold {
        std::vector<std::string> keys;          // any of these held
        std::vector<PadButton> pads;
        int axis = -1;                          // PadAxis index, pressed above 0.5
        float axisSign = 1;                  // -1: pressed below -0.5 (a stick pushed left)
        std::vector<std::string> targets;       // first touchable one is pressed
        bool onlyWhileDriving = false;
        bool onlyWhenNotDriving = false;
        int finger = 0;
        bool active = false;
        bool tapPending = false;                // pressed and released since the last update
        std::string heldName;
    };
    bool Wanted(const Hold& h) const;
    bool KeyHeld(const std::string& k) const;
    bool PadHeld(PadButton b) const;
    float Axis(PadAxis a) const { return axes_[static_cast<size_t>(a)]; }
    void UpdateStick(platform::Scene& scene, bool driving);
    void UpdateLook(platform::Scene& scene, float dt);
    void NoteTap(const std::string& key, PadButton* pad);

    std::map<std::string, bool> keys_;
    bool pads_[14] = {};
    float axes_[6] = {};
    std::vector<Hold> holds_;

    // Stick: 0 idle, 1 placed at the centre (moves from the next frame), 2 pushed.
    int stickPhase_ = 0;
    platform::Vector2 stickCentre_;
    // Look drag.
    bool lookActive_ = false;
    platform::Vector2 lookPos_;
    platform::Vector2 lookPending_;    // mouse motion not yet fed
    float lookIdle_ = 0;               // seconds without look input
    bool rightMouse_ = false;
    float rightTravel_ = 0;            // pixels moved while the right button is held
    float rightHeld_ = 0;              // seconds the right button has been held
    bool aimTapPending_ = false;

    bool mouseDown_ = false;
    std::map<int64_t, int> touchIds_;  // device finger -> engine finger 1..9
};

}  // namespace app
