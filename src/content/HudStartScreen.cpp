// The start-screen canvas (second child of "GUI"), over the world that runs for a second and
// then stands still behind it.
#include "content/HudParts.h"
#include "content/HudStyle.h"
#include "core/GUIControls.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content::hud {

using namespace platform;

void BuildStartScreenCanvas(UIBuilder& ui, GUIControls& hub, const Component& gui) {
    Canvas& canvas = ui.AddCanvas("StartScreenCanvas", kStartScreenOrder, 0.0f, &gui);
    hub.StartScreen = &canvas.gameObject();

    // Child 0: the title card, hidden by Play.
    Image& title = ui.AddImage(canvas, "Title", UIRect::Stretch({0, 0}, {1, 1}), Color{0, 0, 0, 0.35f});
    title.raycastTarget = false;
    Image& band = ui.AddImage(title, "Band", UIRect::Stretch({0, 0.62f}, {1, 0.92f}), Color{0.05f, 0.06f, 0.1f, 0.8f});
    band.raycastTarget = false;
    Text& name = HudStyle::AddBody(ui, band, "GameTitle", UIRect::Stretch({0, 0.3f}, {1, 1}), "BAYSIDE", 96);
    name.color = HudStyle::Gold;
    name.fontStyle = Text::FontStyle::Bold;
    HudStyle::AddBody(ui, band, "Tagline", UIRect::Stretch({0, 0}, {1, 0.32f}), "The city by the ocean is yours to take", 30)
        .color = HudStyle::MutedText;

    // Child 1: shown by Play while the view moves to the player.
    RectTransform& starting = ui.AddRect(canvas, "Starting", UIRect::Fill());
    HudStyle::AddBody(ui, starting, "StartingText", UIRect::At(UIAnchor::Bottom, {0, 60}, {600, 60}), "Get ready...", 34);
    starting.gameObject().SetActive(false);

    // The four buttons, found by name at start-up.
    HudStyle::AddButton(ui, canvas, "Play", UIRect::At(UIAnchor::Center, {0, -40}, {360, 110}), "PLAY", HudStyle::Green, 48);
    HudStyle::AddButton(ui, canvas, "PrivacyPolicy", UIRect::At(UIAnchor::BottomLeft, {30, 30}, {260, 70}), "Privacy Policy",
                        HudStyle::Grey, 24);
    HudStyle::AddButton(ui, canvas, "Graphics", UIRect::At(UIAnchor::Center, {-140, -190}, {260, 80}), "Graphics",
                        HudStyle::Blue, 30);
    HudStyle::AddButton(ui, canvas, "Settings", UIRect::At(UIAnchor::Center, {140, -190}, {260, 80}), "Settings",
                        HudStyle::Blue, 30);
    // Where the system closes apps (phones) there is no way out of its own.
    if (!platform::Application::SystemClosesApps())
        HudStyle::AddButton(ui, canvas, "Quit", UIRect::At(UIAnchor::BottomRight, {-30, 30}, {260, 70}), "Quit",
                            HudStyle::Grey, 24);
}

}  // namespace content::hud
