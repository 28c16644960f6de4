// The vehicle controls (pedals, steering arrows), the helicopter's controls and the minimap's place.
#include "content/HudParts.h"
#include "content/HudStyle.h"
#include "core/GUIControls.h"
#include "economy/CameraScript.h"
#include "vehicles/ButtonScript.h"
#include "vehicles/MotorInput.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace content::hud {

using namespace platform;
using HudStyle::AddButton;

// Makes two canvases side by side under gui with the same sorting order. The hub keeps both
// objects so that other code can switch between driving and flying controls.
void BuildVehicleControls(UIBuilder& ui, GUIControls& hub, const Component& gui) {
    Canvas& canvas = ui.AddCanvas("Canvas", kVehicleOrder, 0.0f, &gui);
    hub.Canvas = &canvas.gameObject();
    // Each x is the previous button's x plus its width and a gap of 24: 40 + 140 + 24 = 204, then
    // 204 + 140 + 24 = 368. Widening a pedal means moving its neighbours.
    AddButton(ui, canvas, "GasPedal", UIRect::At(UIAnchor::BottomRight, {-40, 40}, {140, 200}), "GAS", HudStyle::Green, 26);
    AddButton(ui, canvas, "BrakePedal", UIRect::At(UIAnchor::BottomRight, {-204, 40}, {140, 150}), "BRAKE", HudStyle::Red, 24);
    AddButton(ui, canvas, "HandbrakeButton", UIRect::At(UIAnchor::BottomRight, {-368, 40}, {110, 110}), "HAND",
              HudStyle::HudButton, 22);
    Button& left = AddButton(ui, canvas, "SteerLeftButton", UIRect::At(UIAnchor::BottomLeft, {40, 40}, {140, 140}), "<",
                             HudStyle::HudButton, 60);
    Button& right = AddButton(ui, canvas, "SteerRightButton", UIRect::At(UIAnchor::BottomLeft, {204, 40}, {140, 140}), ">",
                              HudStyle::HudButton, 60);
    // The hub holds the arrows' Image components, not the buttons, so these come from the same
    // objects.
    hub.SteerArrow1 = left.GetComponent<Image>();
    hub.SteerArrow2 = right.GetComponent<Image>();

    // The motorbike's riding buttons, in the pedals' and arrows' places; shown instead of them.
    const struct {
        const char* name;
        UIAnchor anchor;
        // These repeat the rectangles of the gas, brake and steering buttons above by hand; a
        // change there has to be made here too.
        Vector2 at, size;
        const char* label;
        Color color;
    } ride[] = {{"Drive", UIAnchor::BottomRight, {-40, 40}, {140, 200}, "DRIVE", HudStyle::Green},
                {"Stop", UIAnchor::BottomRight, {-204, 40}, {140, 150}, "STOP", HudStyle::Red},
                {"Left", UIAnchor::BottomLeft, {40, 40}, {140, 140}, "<", HudStyle::HudButton},
                {"Right", UIAnchor::BottomLeft, {204, 40}, {140, 140}, ">", HudStyle::HudButton}};
    // The test on label[1] picks the font size: it is the terminating zero for "<", giving 60, and
    // a letter for "DRIVE", giving 26. A label must therefore have at least one character.
    for (const auto& b : ride)
        AddButton(ui, canvas, b.name, UIRect::At(b.anchor, b.at, b.size), b.label, b.color, b.label[1] ? 26 : 60)
            .gameObject()
            .SetActive(false);
    MotorInput::AttachTo(canvas.gameObject());

    // The helicopter's own canvas: flying switches the vehicle controls off.
    Canvas& heli = ui.AddCanvas("HelicopterControls", kVehicleOrder, 0.0f, &gui);
    const struct {
        const char* name;
        UIAnchor anchor;
        Vector2 at;
        const char* label;
    } flight[] = {{"Helicopter1", UIAnchor::BottomRight, {-40, 200}, "UP"},
                  {"Helicopter2", UIAnchor::BottomRight, {-40, 40}, "DOWN"},
                  {"Helicopter3", UIAnchor::BottomLeft, {40, 120}, "<"},
                  {"Helicopter4", UIAnchor::BottomLeft, {360, 120}, ">"},
                  {"Helicopter5", UIAnchor::BottomLeft, {200, 200}, "FWD"},
                  {"Helicopter6", UIAnchor::BottomLeft, {200, 40}, "BACK"}};
    // The direction buttons form a cross with gaps of 20: x goes 40, 200, 360, and the side
    // buttons' y of 120 is halfway between BACK at 40 and FWD at 200. Each button gets its own
    // ButtonScript.
    for (const auto& b : flight) {
        Button& button = AddButton(ui, heli, b.name, UIRect::At(b.anchor, b.at, {140, 140}), b.label, HudStyle::HudButton,
                                   b.label[1] ? 26 : 60);
        button.gameObject().AddComponent<ButtonScript>();
    }
    // The fire button goes with the flight buttons: flying shows this canvas.
    AddButton(ui, heli, "HelicopterFire", UIRect::At(UIAnchor::BottomRight, {-200, 40}, {140, 140}), "FIRE",
              Color{0.7f, 0.15f, 0.15f, 0.85f}, 26);
    // Starts hidden; the hub's pointer, set next, still reaches the inactive object.
    heli.gameObject().SetActive(false);
    hub.HelicopterControls = &heli.gameObject();
}

// Here the hub keeps the Canvas component itself, not its object as for the vehicle controls. The
// CameraScript goes on gui, outside this canvas.
void BuildMinimapCanvas(UIBuilder& ui, GUIControls& hub, const Component& gui) {
    Canvas& canvas = ui.AddCanvas("CameraTextureCanvas", kMinimapOrder, 0.0f, &gui);
    hub.CameraCanvas = &canvas;
    // The minimap's camera texture goes here; until then a dark frame holds its place.
    Image& frame = ui.AddImage(canvas, "MinimapFrame", UIRect::At(UIAnchor::TopRight, {-14, -14}, {220, 220}),
                               Color{0.9f, 0.9f, 0.9f, 0.8f});
    frame.raycastTarget = false;
    // With no texture the map is a plain tinted area. The inset of 4 leaves a rim of the frame
    // showing, so the map measures 212 by 212.
    RawImage& map = ui.AddRawImage(frame, "Minimap", UIRect::Fill(4), nullptr, Color{0.12f, 0.2f, 0.16f, 1});
    map.raycastTarget = false;
    gui.gameObject().AddComponent<CameraScript>();
}

}  // namespace content::hud
