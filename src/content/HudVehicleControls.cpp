// The vehicle controls (pedals, steering arrows), the helicopter's controls and the minimap's place.
#include "content/HudParts.h"
#include "content/HudStyle.h"
#include "core/GUIControls.h"
#include "economy/CameraScript.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace content::hud {

using namespace platform;
using HudStyle::AddButton;

void BuildVehicleControls(UIBuilder& ui, GUIControls& hub, const Component& gui) {
    Canvas& canvas = ui.AddCanvas("Canvas", kVehicleOrder, 0.0f, &gui);
    hub.Canvas = &canvas.gameObject();
    AddButton(ui, canvas, "GasPedal", UIRect::At(UIAnchor::BottomRight, {-40, 40}, {140, 200}), "GAS", HudStyle::Green, 26);
    AddButton(ui, canvas, "BrakePedal", UIRect::At(UIAnchor::BottomRight, {-200, 40}, {140, 150}), "BRAKE", HudStyle::Red, 24);
    AddButton(ui, canvas, "HandbrakeButton", UIRect::At(UIAnchor::BottomRight, {-360, 40}, {110, 110}), "HAND",
              HudStyle::HudButton, 22);
    Button& left = AddButton(ui, canvas, "SteerLeftButton", UIRect::At(UIAnchor::BottomLeft, {40, 40}, {140, 140}), "<",
                             HudStyle::HudButton, 60);
    Button& right = AddButton(ui, canvas, "SteerRightButton", UIRect::At(UIAnchor::BottomLeft, {200, 40}, {140, 140}), ">",
                              HudStyle::HudButton, 60);
    hub.SteerArrow1 = left.GetComponent<Image>();
    hub.SteerArrow2 = right.GetComponent<Image>();

    RectTransform& heli = ui.AddRect(canvas, "HelicopterControls", UIRect::Fill());
    AddButton(ui, heli, "Up", UIRect::At(UIAnchor::BottomRight, {-40, 220}, {120, 110}), "UP", HudStyle::HudButton, 26);
    AddButton(ui, heli, "Down", UIRect::At(UIAnchor::BottomRight, {-40, 90}, {120, 110}), "DOWN", HudStyle::HudButton, 26);
    AddButton(ui, heli, "Missile", UIRect::At(UIAnchor::BottomRight, {-200, 90}, {120, 110}), "FIRE",
              Color{0.7f, 0.15f, 0.15f, 0.85f}, 26);
    heli.gameObject().SetActive(false);
    hub.HelicopterControls = &heli.gameObject();
}

void BuildMinimapCanvas(UIBuilder& ui, GUIControls& hub, const Component& gui) {
    Canvas& canvas = ui.AddCanvas("CameraTextureCanvas", kMinimapOrder, 0.0f, &gui);
    hub.CameraCanvas = &canvas;
    // The minimap's camera texture goes here; until then a dark frame holds its place.
    Image& frame = ui.AddImage(canvas, "MinimapFrame", UIRect::At(UIAnchor::TopRight, {-14, -14}, {220, 220}),
                               Color{0.9f, 0.9f, 0.9f, 0.8f});
    frame.raycastTarget = false;
    RawImage& map = ui.AddRawImage(frame, "Minimap", UIRect::Fill(4), nullptr, Color{0.12f, 0.2f, 0.16f, 1});
    map.raycastTarget = false;
    gui.gameObject().AddComponent<CameraScript>();
}

}  // namespace content::hud
