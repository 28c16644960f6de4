#include "app/InputMapping.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIQuery.h"
#include "player/CameraControls.h"

namespace app {

using platform::Input;
using platform::Vector2;

namespace {

// Pixels at the 720-line reference height; scaled with the screen so that a push means the
// same on every window size.
float ScreenScale() { return static_cast<float>(platform::Screen::height()) / 720.0f; }

// The stick clamps at 50 reference pixels: push a little past that for a full deflection.
constexpr float kStickReach = 70.0f;
constexpr float kDeadZone = 0.2f;
// A right click shorter and stiller than this aims instead of looking.
constexpr float kClickTravel = 6.0f, kClickSeconds = 0.35f;

float Dead(float v) { return std::fabs(v) < kDeadZone ? 0.0f : v; }

// Touchable controls looked up at most once per update.
class Finder {
public:
    explicit Finder(platform::Scene* s) : scene_(s) {}
    std::optional<Vector2> At(const std::string& name) {
        auto it = cache_.find(name);
        if (it != cache_.end()) return it->second;
        std::optional<Vector2> p = scene_ ? platform::UIQuery::FindTouchable(*scene_, name) : std::nullopt;
        cache_.emplace(name, p);
        return p;
    }

private:
    platform::Scene* scene_;
    std::map<std::string, std::optional<Vector2>> cache_;
};

}  // namespace

InputMapping::InputMapping() {
    using P = PadButton;
    auto hold = [this](std::vector<std::string> keys, std::vector<PadButton> pads, std::vector<std::string> targets,
                       int axis = -1) {
        Hold h;
        h.keys = std::move(keys);
        h.pads = std::move(pads);
        h.targets = std::move(targets);
        h.axis = axis;
        h.finger = kFirstButtonFinger + static_cast<int>(holds_.size());
        holds_.push_back(h);
        return &holds_.back();
    };
    const int lt = static_cast<int>(PadAxis::LeftTrigger), rt = static_cast<int>(PadAxis::RightTrigger);
    // Pedals and arrows take W/A/S/D only while they show; otherwise those keys move the stick.
    // On a motorbike the same keys ride ("Drive", "Stop", "Left", "Right"); in the helicopter
    // W/S tilt it forward and back and A/D yaw it.
    hold({"w"}, {P::DpadUp}, {"GasPedal", "Drive", "Helicopter5"});
    hold({"s"}, {P::DpadDown}, {"BrakePedal", "Stop", "Helicopter6"});
    // The left stick presses the steering arrows while they show (the stick is hidden then).
    const int lx = static_cast<int>(PadAxis::LeftX);
    hold({"a"}, {P::DpadLeft}, {"SteerLeftButton", "Left", "Helicopter3"}, lx)->axisSign = -1;
    hold({"d"}, {P::DpadRight}, {"SteerRightButton", "Right", "Helicopter4"}, lx);
    const int ly = static_cast<int>(PadAxis::LeftY);
    hold({}, {}, {"Helicopter5"}, ly);
    hold({}, {}, {"Helicopter6"}, ly)->axisSign = -1;
    hold({}, {}, {"GasPedal", "Drive", "Helicopter1"}, rt)->onlyWhileDriving = true;
    hold({}, {}, {"BrakePedal", "Stop", "Helicopter2"}, lt)->onlyWhileDriving = true;
    // Space climbs in the helicopter, left shift descends.
    hold({"space"}, {P::A}, {"HandbrakeButton", "Helicopter1", "JumpButton"});
    hold({"left ctrl", "right ctrl"}, {}, {"FireButton", "HelicopterFire"});
    hold({}, {}, {"FireButton"}, rt)->onlyWhenNotDriving = true;
    hold({}, {}, {"AimButton"}, lt)->onlyWhenNotDriving = true;
    hold({"f"}, {P::Y}, {"SwitchCarButton"});
    // Escape backs out: a page's close button, then the pause menu's resume, else it pauses.
    hold({"escape"}, {P::Start}, {"X", "SettingsX", "PauseResume", "PauseButton"});
    hold({"c"}, {P::RightStick}, {"CameraButton"});
    hold({"q"}, {P::X}, {"WeaponButton"});
    hold({"r"}, {P::B}, {"ReloadButton"});
    hold({"left shift"}, {P::LeftStick}, {"Helicopter2", "CrouchButton"});
    hold({}, {P::RightShoulder}, {"HelicopterFire"});
    // Right-click aim, fed as a tap from the mouse handling.
    hold({}, {}, {"AimButton"});
}

bool InputMapping::KeyHeld(const std::string& k) const {
    auto it = keys_.find(k);
    return it != keys_.end() && it->second;
}
bool InputMapping::PadHeld(PadButton b) const { return pads_[static_cast<size_t>(b)]; }

void InputMapping::NoteTap(const std::string& key, PadButton* pad) {
    for (Hold& h : holds_) {
        bool match = pad ? std::find(h.pads.begin(), h.pads.end(), *pad) != h.pads.end()
                         : std::find(h.keys.begin(), h.keys.end(), key) != h.keys.end();
        if (match && !h.active) h.tapPending = true;
    }
}

void InputMapping::SetKey(const std::string& key, bool down) {
    if (down && !KeyHeld(key)) NoteTap(key, nullptr);
    keys_[key] = down;
}

void InputMapping::SetPadButton(PadButton b, bool down) {
    if (down && !PadHeld(b)) NoteTap("", &b);
    pads_[static_cast<size_t>(b)] = down;
}

void InputMapping::SetPadAxis(PadAxis a, float value) {
    size_t i = static_cast<size_t>(a);
    for (Hold& h : holds_)
        if (h.axis == static_cast<int>(a) && !h.active && axes_[i] * h.axisSign <= 0.5f &&
            value * h.axisSign > 0.5f)
            h.tapPending = true;
    axes_[i] = value;
}

void InputMapping::MouseDown(int button, Vector2 pos) {
    if (button == 1) {
        mouseDown_ = true;
        Input::FeedTouchDown(kMouseFinger, pos);
    } else if (button == 3) {
        rightMouse_ = true;
        rightTravel_ = 0;
        rightHeld_ = 0;
    }
}

void InputMapping::MouseUp(int button, Vector2 pos) {
    if (button == 1 && mouseDown_) {
        mouseDown_ = false;
        Input::FeedTouchMove(kMouseFinger, pos);
        Input::FeedTouchUp(kMouseFinger);
    } else if (button == 3 && rightMouse_) {
        rightMouse_ = false;
        if (rightTravel_ < kClickTravel && rightHeld_ < kClickSeconds) aimTapPending_ = true;
    }
}

void InputMapping::MouseMove(Vector2 pos, Vector2 delta) {
    if (mouseDown_) Input::FeedTouchMove(kMouseFinger, pos);
    if (rightMouse_) {
        rightTravel_ += delta.magnitude();
        lookPending_ += delta;
    }
}

void InputMapping::TouchDown(int64_t deviceFinger, Vector2 pos) {
    int id = 0;
    for (int candidate = 1; candidate <= 9 && !id; ++candidate) {
        bool used = false;
        for (auto& [dev, eng] : touchIds_) used |= eng == candidate;
        if (!used) id = candidate;
    }
    if (!id) return;  // more than nine fingers: the rest are ignored
    touchIds_[deviceFinger] = id;
    Input::FeedTouchDown(id, pos);
}

void InputMapping::TouchMove(int64_t deviceFinger, Vector2 pos) {
    auto it = touchIds_.find(deviceFinger);
    if (it != touchIds_.end()) Input::FeedTouchMove(it->second, pos);
}

void InputMapping::TouchUp(int64_t deviceFinger) {
    auto it = touchIds_.find(deviceFinger);
    if (it == touchIds_.end()) return;
    Input::FeedTouchUp(it->second);
    touchIds_.erase(it);
}

bool InputMapping::Wanted(const Hold& h) const {
    for (auto& k : h.keys)
        if (KeyHeld(k)) return true;
    for (PadButton b : h.pads)
        if (PadHeld(b)) return true;
    return h.axis >= 0 && axes_[static_cast<size_t>(h.axis)] * h.axisSign > 0.5f;
}

void InputMapping::Update(platform::Scene* scene, float dt) {
    Finder find(scene);
    // Driving shows the pedals; that decides what W, S and the triggers do.
    const bool driving = find.At("GasPedal").has_value() || find.At("Drive").has_value() ||
                         find.At("Helicopter1").has_value();
    if (aimTapPending_) {
        holds_.back().tapPending = true;
        aimTapPending_ = false;
    }
    for (Hold& h : holds_) {
        bool want = Wanted(h);
        if ((h.onlyWhileDriving && !driving) || (h.onlyWhenNotDriving && driving)) {
            want = false;
            if (!h.active) h.tapPending = false;
        }
        if ((want || h.tapPending) && !h.active) {
            for (const std::string& t : h.targets)
                if (auto at = find.At(t)) {
                    Input::FeedTouchDown(h.finger, *at);
                    h.active = true;
                    h.heldName = t;
                    break;
                }
        }
        // A press that ended before this update still taps: down and up reach the same frame.
        if (h.active && !want) {
            Input::FeedTouchUp(h.finger);
            h.active = false;
            h.heldName.clear();
        }
        h.tapPending = false;
    }
    if (scene) {
        UpdateStick(*scene, driving);
        UpdateLook(*scene, dt);
    }
    if (rightMouse_) rightHeld_ += dt;
}

void InputMapping::UpdateStick(platform::Scene& scene, bool driving) {
    // Keys that a shown pedal or arrow took are not the stick's.
    auto taken = [&](const char* key) {
        for (const Hold& h : holds_)
            if (h.active && std::find(h.keys.begin(), h.keys.end(), key) != h.keys.end()) return true;
        return false;
    };
    Vector2 dir;
    if (KeyHeld("w") && !taken("w")) dir.y += 1;
    if (KeyHeld("s") && !taken("s")) dir.y -= 1;
    if (KeyHeld("a") && !taken("a")) dir.x -= 1;
    if (KeyHeld("d") && !taken("d")) dir.x += 1;
    if (dir.sqrMagnitude() > 1) dir = dir.normalized();
    Vector2 pad(Dead(Axis(PadAxis::LeftX)), Dead(Axis(PadAxis::LeftY)));
    if (pad.sqrMagnitude() > dir.sqrMagnitude()) dir = Vector2::ClampMagnitude(pad, 1.0f);
    (void)driving;

    if (dir.sqrMagnitude() < 1e-6f) {
        if (stickPhase_ != 0) Input::FeedTouchUp(kStickFinger);
        stickPhase_ = 0;
        return;
    }
    if (stickPhase_ == 0) {
        auto at = platform::UIQuery::FindTouchable(scene, "StickArea");
        if (!at) return;
        stickCentre_ = *at;
        // Down at the centre first: a floating stick centres itself on the first touch.
        Input::FeedTouchDown(kStickFinger, stickCentre_);
        stickPhase_ = 1;
        return;
    }
    Input::FeedTouchMove(kStickFinger, stickCentre_ + dir * (kStickReach * ScreenScale()));
    stickPhase_ = 2;
}

void InputMapping::UpdateLook(platform::Scene& scene, float dt) {
    platform::SceneObject* area = platform::UIQuery::FindTouchableObject(scene, "LookArea");
    auto* rt = area ? area->GetComponent<platform::RectTransform>() : nullptr;

    // Keys and the right stick turn at a steady rate through the look axes, while a finger on
    // the area would reach it (no menu or blocker over it).
    Vector2 axis;
    if (KeyHeld("left")) axis.x -= 1;
    if (KeyHeld("right")) axis.x += 1;
    if (KeyHeld("up")) axis.y += 1;
    if (KeyHeld("down")) axis.y -= 1;
    axis += Vector2(Dead(Axis(PadAxis::RightX)), Dead(Axis(PadAxis::RightY)));
    bool reachable = false;
    if (rt) {
        const platform::SceneObject* hit = platform::UIQuery::HitTest(scene, rt->ScreenCenter());
        for (const platform::Transform* t = hit ? &hit->transform() : nullptr; t && !reachable; t = t->parent())
            reachable = &t->gameObject() == area;
    }
    if (!reachable) axis = Vector2();
    Input::SetAxis(CameraControls::kLookAxisX, std::clamp(axis.x, -1.0f, 1.0f));
    Input::SetAxis(CameraControls::kLookAxisY, std::clamp(axis.y, -1.0f, 1.0f));

    // The right mouse button drags across the area like a finger.
    Vector2 step = lookPending_;
    lookPending_ = Vector2();
    const bool wanted = step.sqrMagnitude() > 1e-6f || rightMouse_;
    if (!wanted) {
        lookIdle_ += dt;
        // Lift after a short rest, so a held finger does not block the area's next drag.
        if (lookActive_ && lookIdle_ > 0.15f) {
            Input::FeedTouchUp(kLookFinger);
            lookActive_ = false;
        }
        return;
    }
    lookIdle_ = 0;
    if (!rt) return;
    platform::Rect r = rt->GetScreenRect();
    if (!lookActive_) {
        lookPos_ = rt->ScreenCenter();
        Input::FeedTouchDown(kLookFinger, lookPos_);
        lookActive_ = true;
        return;  // the drag starts moving next frame
    }
    Vector2 next = lookPos_ + step;
    if (!r.Contains(next)) {
        // Out of the area: lift here and put the finger back in the middle next frame.
        Input::FeedTouchMove(kLookFinger, Vector2(std::clamp(next.x, r.xMin(), r.xMax() - 1),
                                                  std::clamp(next.y, r.yMin(), r.yMax() - 1)));
        Input::FeedTouchUp(kLookFinger);
        lookActive_ = false;
        return;
    }
    lookPos_ = next;
    Input::FeedTouchMove(kLookFinger, lookPos_);
}

void InputMapping::ReleaseAll() {
    for (Hold& h : holds_) {
        if (h.active) Input::FeedTouchUp(h.finger);
        h.active = false;
        h.tapPending = false;
        h.heldName.clear();
    }
    if (stickPhase_) Input::FeedTouchUp(kStickFinger);
    stickPhase_ = 0;
    if (lookActive_) Input::FeedTouchUp(kLookFinger);
    lookActive_ = false;
    Input::SetAxis(CameraControls::kLookAxisX, 0);
    Input::SetAxis(CameraControls::kLookAxisY, 0);
    if (mouseDown_) Input::FeedTouchUp(kMouseFinger);
    mouseDown_ = false;
    rightMouse_ = false;
    for (auto& [dev, id] : touchIds_) Input::FeedTouchUp(id);
    touchIds_.clear();
    keys_.clear();
    std::fill(std::begin(pads_), std::end(pads_), false);
    std::fill(std::begin(axes_), std::end(axes_), 0.0f);
}

std::string InputMapping::HeldTarget(int fingerId) const {
    if (fingerId == kStickFinger) return stickPhase_ ? "StickArea" : "";
    if (fingerId == kLookFinger) return lookActive_ ? "LookArea" : "";
    for (const Hold& h : holds_)
        if (h.finger == fingerId) return h.heldName;
    return "";
}

}  // namespace app
