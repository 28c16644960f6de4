// The pause menu, the privacy dialog, and the graphics and settings pages on their own canvas.
#include "content/HudParts.h"
#include "content/HudStyle.h"
#include "core/GUIControls.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace content::hud {

using namespace platform;
using HudStyle::AddBody;
using HudStyle::AddButton;
using HudStyle::AddTitle;

namespace {

// A labelled row of option buttons: the buttons are children 0..n-1 of the group, the label
// comes after them so that child positions stay the option numbers.
RectTransform& OptionRow(UIBuilder& ui, const Component& parent, const std::string& group, const std::string& label,
                         float y, const std::vector<std::pair<std::string, std::string>>& options) {
    // The row hangs from the parent's top edge: y is its own top, it is 70 high and keeps 30 free
    // at both sides. With y = -95 it covers -95 to -165.
    RectTransform& row = ui.AddRect(parent, group, UIRect::Stretch({0, 1}, {1, 1}, {30, y - 70}, {-30, y}));
    float x = 300;
    // The order of the options decides their child positions, so reordering a list changes which
    // option a position means.
    for (const auto& [name, text] : options) {
        Button& b = AddButton(ui, row, name, UIRect::At(UIAnchor::Left, {x, 0}, {190, 64}), text, Color::white(), 24);
        // Every option gets the same sprite here, so a freshly built row marks none of them as
        // chosen.
        b.GetComponent<Image>()->sprite = HudStyle::OtherOption();
        // A step of 205 leaves 15 between buttons 190 wide: they sit at x = 300, 505 and 710.
        x += 205;
    }
    Text& t = ui.AddText(row, "Label", UIRect::At(UIAnchor::Left, {0, 0}, {290, 64}), label, 28, Text::Anchor::MiddleLeft,
                         HudStyle::TextColor);
    // The label takes no touches, so it cannot catch one meant for a control.
    t.raycastTarget = false;
    return row;
}

// Same frame as OptionRow, but with one slider in place of the buttons. The slider is added before
// the label to stay the first child, and its address goes back through out, since the return value
// is the row.
RectTransform& SliderRow(UIBuilder& ui, const Component& parent, const std::string& group, const std::string& sliderName,
                         const std::string& label, float y, float min, float max, float value, Slider*& out) {
    RectTransform& row = ui.AddRect(parent, group, UIRect::Stretch({0, 1}, {1, 1}, {30, y - 70}, {-30, y}));
    out = &HudStyle::AddSlider(ui, row, sliderName, UIRect::At(UIAnchor::Left, {300, 0}, {600, 48}), min, max, value);
    Text& t = ui.AddText(row, "Label", UIRect::At(UIAnchor::Left, {0, 0}, {290, 64}), label, 28, Text::Anchor::MiddleLeft,
                         HudStyle::TextColor);
    t.raycastTarget = false;
    return row;
}

}  // namespace

// Builds four pages, each switched off at the end of its block: the pause menu and the privacy
// dialog under dialogs, the graphics and settings pages on a canvas under gui. The hub receives
// the root of each page, and for the pause and settings pages also the controls. The controls of
// the other two are not stored, so they have to be found by name or child position.
void BuildMenus(UIBuilder& ui, GUIControls& hub, const Component& dialogs, const Component& gui) {
    // Pause menu.
    {
        Image& d = ui.AddImage(dialogs, "PauseMenu", UIRect::Fill(), Color{0, 0, 0, 0.45f});
        // Quit is offered only where the system does not close apps itself. The taller panel adds
        // 105, exactly the step between two buttons, so the room below the last button is the same
        // in both layouts.
        const bool quit = !platform::Application::SystemClosesApps();
        Image& p = HudStyle::AddPanel(ui, d, "Panel", UIRect::At(UIAnchor::Center, {0, 0}, {520, quit ? 665.0f : 560.0f}));
        AddTitle(ui, p, "Title", "PAUSED");
        hub.PauseResume = &AddButton(ui, p, "PauseResume", UIRect::At(UIAnchor::Top, {0, -110}, {400, 88}), "RESUME",
                                     HudStyle::Green, 32);
        hub.PauseGraphics = &AddButton(ui, p, "PauseGraphics", UIRect::At(UIAnchor::Top, {0, -215}, {400, 88}),
                                       "GRAPHICS", HudStyle::Blue, 32);
        hub.PauseSettings = &AddButton(ui, p, "PauseSettings", UIRect::At(UIAnchor::Top, {0, -320}, {400, 88}),
                                       "SETTINGS", HudStyle::Blue, 32);
        hub.PauseRestart = &AddButton(ui, p, "PauseRestart", UIRect::At(UIAnchor::Top, {0, -425}, {400, 88}), "RESTART",
                                      HudStyle::Red, 32);
        // Without the button hub.PauseQuit is not assigned here, so code that uses it must allow
        // for its absence.
        if (quit)
            hub.PauseQuit = &AddButton(ui, p, "PauseQuit", UIRect::At(UIAnchor::Top, {0, -530}, {400, 88}), "QUIT",
                                       HudStyle::Grey, 32);
        // The dimmer is the root that is hidden and stored, so the panel inside appears and
        // disappears with it.
        d.gameObject().SetActive(false);
        hub.PauseMenu = &d.gameObject();
    }
    // Privacy dialog: 1 open the page, 2 close.
    {
        Image& d = HudStyle::AddPanel(ui, dialogs, "OpenPrivacyPolicy", UIRect::At(UIAnchor::Center, {0, 0}, {640, 380}));
        // Added before the buttons, which puts them at child positions 1 and 2.
        AddBody(ui, d, "Text", UIRect::Stretch({0, 0.4f}, {1, 1}, {30, 0}, {-30, -20}),
                "Open our privacy policy\nin your browser?", 34);
        AddButton(ui, d, "PrivacyPolicyYes", UIRect::At(UIAnchor::Bottom, {-140, 50}, {240, 84}), "OPEN", HudStyle::Green, 30);
        AddButton(ui, d, "PrivacyPolicyNo", UIRect::At(UIAnchor::Bottom, {140, 50}, {240, 84}), "CLOSE", HudStyle::Grey, 30);
        d.gameObject().SetActive(false);
        hub.OpenPrivacyPolicy = &d.gameObject();
    }

    // Settings canvas with both pages.
    Canvas& canvas = ui.AddCanvas("SettingsCanvas", kSettingsOrder, 0.0f, &gui);
    // The canvas itself is not switched off here; only its two pages are, so showing a page means
    // activating that page.
    hub.SettingsCanvas = &canvas.gameObject();

    // Graphics page: its first child holds the groups the start-up looks up by name.
    {
        Image& page = ui.AddImage(canvas, "GraphicsPage", UIRect::Fill(), Color{0, 0, 0, 0.5f});
        Image& p = HudStyle::AddPanel(ui, page, "Panel", UIRect::At(UIAnchor::Center, {0, 0}, {1100, 660}));
        AddTitle(ui, p, "Title", "GRAPHICS", -15);
        // The rows follow each other in steps of 90, which leaves 20 between them. Names and
        // positions differ in this row and the next: "Graphics1" is child 0. For the shadows and
        // the vertical sync they agree, as "Shadows0" is child 0.
        OptionRow(ui, p, "Textures", "Texture filter", -95, {{"Graphics1", "Normal"}, {"Graphics2", "Sharp"}});
        OptionRow(ui, p, "Resolution", "Texture size", -185, {{"Resolution1", "Half"}, {"Resolution2", "Full"}});
        OptionRow(ui, p, "ShadowQuality", "Shadows", -275,
                  {{"Shadows0", "Off"}, {"Shadows1", "Low"}, {"Shadows2", "High"}});
        // The distance row's slider is its first child; range in world units.
        Slider* distance = nullptr;
        // The pointer is dropped after this call; the hub keeps no reference to this slider.
        SliderRow(ui, p, "Distance", "ShadowsSlider", "Shadow distance", -365, 10, 150, 50, distance);
        OptionRow(ui, p, "VSync", "Vertical sync", -455, {{"VSync0", "Off"}, {"VSync1", "On"}, {"VSync2", "Half"}});
        AddButton(ui, p, "X", UIRect::At(UIAnchor::Bottom, {0, 30}, {300, 84}), "DONE", HudStyle::Green, 32);
        page.gameObject().SetActive(false);
        hub.Graphics = &page.gameObject();
    }
    // Settings page.
    {
        Image& page = ui.AddImage(canvas, "SettingsPage", UIRect::Fill(), Color{0, 0, 0, 0.5f});
        Image& p = HudStyle::AddPanel(ui, page, "Panel", UIRect::At(UIAnchor::Center, {0, 0}, {1100, 560}));
        AddTitle(ui, p, "Title", "SETTINGS", -15);
        RectTransform& steering = OptionRow(ui, p, "Steering", "Steering", -110,
                                            {{"Steering1", "Buttons"}, {"Steering2", "Stick"}});
        // Relies on the row's order: child 0 is "Buttons" and child 1 is "Stick". Placing the
        // label first or swapping the options would bind the wrong objects.
        hub.Steering1 = steering.transform().GetChild(0)->gameObject().GetComponent<Button>();
        hub.Steering2 = steering.transform().GetChild(1)->gameObject().GetComponent<Button>();
        Slider* camera = nullptr;
        // The lower end of 0.1 keeps the camera speed from being set to zero.
        SliderRow(ui, p, "Camera", "CameraSlider", "Camera speed", -210, 0.1f, 3, 1, camera);
        hub.CameraSlider = camera;
        // Traffic: the slider value v gives a spawn interval of 2.4 - v seconds (2.3 to 0.4).
        Slider* cars = nullptr;
        // The starting value 1 gives an interval of 1.4 seconds. The upper end must stay below
        // 2.4, or the interval would reach zero.
        SliderRow(ui, p, "Traffic", "CarsSlider", "Traffic", -310, 0.1f, 2.0f, 1, cars);
        hub.CarsSlider = cars;
        hub.SettingsX = &AddButton(ui, p, "SettingsX", UIRect::At(UIAnchor::Bottom, {0, 30}, {300, 84}), "DONE",
                                   HudStyle::Green, 32);
        page.gameObject().SetActive(false);
        hub.Settings = &page.gameObject();
    }
}

}  // namespace content::hud
