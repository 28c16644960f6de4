/*
 * Turns touches and held keys into smooth pedal values that driving code reads by kind. Pointer
 * events only count fingers; Update ramps each button's value from that count and its key, and
 * Value() looks through the shared list of enabled buttons. The functions at the end attach the
 * behaviour to the canvas's children and switch it on or off.
 */
#include "vehicles/VehicleInputButtons.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

void VehicleInputButton::OnEnable() {
    value = 0;
    fingers_ = 0;
    live_.push_back(this);
}

void VehicleInputButton::OnDisable() {
    value = 0;
    fingers_ = 0;
    // The list holds raw pointers that Value() follows, so a button must leave it when disabled.
    live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end());
}

void VehicleInputButton::Update() {
    bool held = fingers_ > 0 || (!key.empty() && platform::Input::GetKey(key));
    // At 60 frames per second a step is 0.05, so a full press takes 20 frames.
    float step = RampPerSecond * platform::Time::deltaTime();
    value = platform::Mathf::Clamp01(value + (held ? step : -step));
}

void VehicleInputButton::OnPointerDown(platform::PointerEventData&) { ++fingers_; }

// The floor at 0 matters when a release follows an exit that already let go: at -1, the next press
// would only reach 0 and not count as held.
void VehicleInputButton::OnPointerUp(platform::PointerEventData&) { fingers_ = std::max(0, fingers_ - 1); }

// A finger sliding off the pedal lets go of it.
void VehicleInputButton::OnPointerExit(platform::PointerEventData&) { fingers_ = std::max(0, fingers_ - 1); }

float VehicleInputButton::Value(Kind kind) {
    float v = 0;
    for (VehicleInputButton* b : live_)
        if (b->kind == kind) v = std::max(v, b->value);
    return v;
}

VehicleInputButton* VehicleInputButton::AttachTo(platform::SceneObject& canvas, const std::string& childName, Kind kind,
                                                 std::string key) {
    // Depth-first search that starts with the canvas itself and stops at the first match; a button
    // already there is reused and given the new kind and key.
    std::vector<platform::Transform*> stack{&canvas.transform()};
    while (!stack.empty()) {
        platform::Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject().name() == childName) {
            auto* b = t->gameObject().GetComponent<VehicleInputButton>();
            if (!b) b = t->gameObject().AddComponent<VehicleInputButton>();
            b->kind = kind;
            b->key = std::move(key);
            return b;
        }
        for (platform::Transform* c : t->children()) stack.push_back(c);
    }
    return nullptr;
}

void SetInputButtons(platform::SceneObject* vehicleCanvas, bool carInput) {
    if (!vehicleCanvas) return;
    for (VehicleInputButton* b : vehicleCanvas->GetComponentsInChildren<VehicleInputButton>(true)) b->SetEnabled(carInput);
}

int AttachCarButtons(platform::SceneObject& canvas) {
    using K = VehicleInputButton::Kind;
    const struct {
        const char* name;
        K kind;
        const char* key;
    } buttons[] = {{"GasPedal", K::Gas, "w"},
                   {"BrakePedal", K::Brake, "s"},
                   {"SteerLeftButton", K::Left, "a"},
                   {"SteerRightButton", K::Right, "d"},
                   {"HandbrakeButton", K::Handbrake, "space"}};
    int found = 0;
    for (const auto& b : buttons) found += VehicleInputButton::AttachTo(canvas, b.name, b.kind, b.key) != nullptr;
    return found;
}
