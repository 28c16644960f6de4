// The game canvas (first child of "GUI"): what the player sees and touches while playing.
#include "combat/GunButton.h"
#include "content/HudParts.h"
#include "content/HudStyle.h"
#include "core/GUIControls.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/CameraControls.h"
#include "player/ControlScript.h"

namespace content::hud {

using namespace platform;
using HudStyle::AddButton;

namespace {

Text& HudText(UIBuilder& ui, const Component& parent, const std::string& name, const UIRect& r, const std::string& s,
              int size, Color color, Text::Anchor align = Text::Anchor::MiddleCenter) {
    Text& t = ui.AddText(parent, name, r, s, size, align, color);
    t.fontStyle = Text::FontStyle::Bold;
    t.raycastTarget = false;
    return t;
}

}  // namespace

void BuildGameCanvas(UIBuilder& ui, GUIControls& hub, const Component& gui) {
    Canvas& canvas = ui.AddCanvas("GameCanvas", kGameOrder, 0.0f, &gui);
    BuildScopeOverlay(ui, canvas);

    // The look area lies under everything else on the canvas, so buttons take their touches first.
    RectTransform& cameraGui = ui.AddRect(canvas, "CameraGUI", UIRect::Fill());
    hub.CameraGUI = &cameraGui.gameObject();
    Image& look = ui.AddImage(cameraGui, "LookArea", UIRect::Stretch({0.4f, 0}, {1, 0.8f}), Color::clear());
    look.gameObject().AddComponent<CameraControls>();

    // Movement stick, bottom left: the base ring takes the touches, the knob "Controller" follows the finger.
    Image& stick = ui.AddImage(canvas, "StickArea", UIRect::At(UIAnchor::BottomLeft, {150, 60}, {300, 300}),
                               Color{1, 1, 1, 0.12f});
    stick.gameObject().AddComponent<ControlScript>();
    Image& knob = ui.AddImage(stick, "Controller", UIRect::At(UIAnchor::Center, {0, 0}, {120, 120}), Color{1, 1, 1, 0.45f});
    knob.raycastTarget = false;
    knob.SetEnabled(false);
    hub.StickControls = &stick.gameObject();
    hub.ControllerGUI = &stick;

    // Coins, progress and health, top left.
    HudText(ui, canvas, "LevelText", UIRect::At(UIAnchor::TopLeft, {20, -66}, {260, 40}), "Level :1", 28,
            HudStyle::TextColor, Text::Anchor::MiddleLeft);
    Slider& level = HudStyle::AddSlider(ui, canvas, "LevelSlider", UIRect::At(UIAnchor::TopLeft, {20, -108}, {260, 26}),
                                        0, 100, 0, Color{0.3f, 0.7f, 1, 1});
    level.SetInteractable(false);
    Slider& health = HudStyle::AddSlider(ui, canvas, "TotalsSlider", UIRect::At(UIAnchor::TopLeft, {20, -142}, {260, 26}),
                                         0, 100, 100, Color{0.85f, 0.2f, 0.2f, 1});
    health.SetInteractable(false);
    // Display bars: no handle to drag, and no touch taken from the look area.
    for (Slider* bar : {&level, &health}) {
        if (RectTransform* h = bar->handleRect()) h->gameObject().SetActive(false);
        for (Graphic* g : bar->gameObject().GetComponentsInChildren<Graphic>(true)) g->raycastTarget = false;
    }
    HudText(ui, canvas, "PlayerTotalsText", UIRect::At(UIAnchor::TopLeft, {290, -136}, {150, 36}), "100/100", 26,
            HudStyle::TextColor, Text::Anchor::MiddleLeft);
    hub.CoinsText = &HudText(ui, canvas, "CoinsText", UIRect::At(UIAnchor::TopLeft, {140, -34}, {260, 56}), "$0", 40,
                             HudStyle::Gold);
    hub.CoinsText->rectTransform()->SetPivot({0.5f, 0.5f});
    hub.CoinsText->rectTransform()->SetAnchoredPosition({140, -34});
    BuildCrimeStars(ui, hub, canvas);

    // Column left of the minimap: pause, camera, vehicle switch (moved inwards on tall screens at
    // start-up). Centres 110 and 120 apart: 88-unit buttons leave a thumb's gap between them, and
    // the column stands 40 units clear of the minimap.
    auto column = [&](const std::string& name, float y, const std::string& label) -> Button& {
        Button& b = AddButton(ui, canvas, name, UIRect::At(UIAnchor::TopRight, {-320, y}, {88, 88}), label,
                              HudStyle::HudButton, 22);
        b.GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
        b.GetComponent<RectTransform>()->SetAnchoredPosition({-320, y});
        return b;
    };
    hub.PauseButtonNew = &column("PauseButton", -55, "II");
    hub.CameraButton = &column("CameraButton", -165, "CAM");
    hub.SwitchCarButton = &column("SwitchCarButton", -285, "CAR");

    // On-foot action buttons, bottom right, at least 24 units apart; aiming adds fire and reload.
    auto action = [&](const std::string& name, Vector2 pos, float size, const std::string& label,
                      Color color) -> Button& {
        return AddButton(ui, cameraGui, name, UIRect::At(UIAnchor::BottomRight, pos, {size, size}), label, color, 24);
    };
    // Fire and reload show only while aiming.
    RectTransform& weaponButtons = ui.AddRect(cameraGui, "WeaponButtons", UIRect::Fill());
    Button& fire = AddButton(ui, weaponButtons, "FireButton", UIRect::At(UIAnchor::BottomRight, {-40, 40}, {150, 150}),
                             "FIRE", Color{0.7f, 0.15f, 0.15f, 0.85f}, 24);
    fire.gameObject().AddComponent<GunButton>();
    AddButton(ui, weaponButtons, "ReloadButton", UIRect::At(UIAnchor::BottomRight, {-350, 50}, {90, 90}), "R",
              HudStyle::HudButton, 24);
    hub.AimButton = &action("AimButton", {-214, 50}, 110, "AIM", HudStyle::HudButton);
    Button& jump = action("JumpButton", {-60, 222}, 110, "JUMP", HudStyle::HudButton);
    hub.JumpButtonNew = &jump;
    hub.JumpButton = jump.GetComponent<Image>();
    action("CrouchButton", {-224, 186}, 90, "DUCK", HudStyle::HudButton);
    hub.WeaponButton = &AddButton(ui, cameraGui, "WeaponButton", UIRect::At(UIAnchor::TopRight, {-14, -250}, {150, 80}),
                                  "PISTOL", HudStyle::HudButton, 22);

    BuildWeaponHud(ui, hub, canvas, cameraGui);

    // Weapon store button: its place is set at start-up (walking) and when getting in or out.
    Button& store = AddButton(ui, canvas, "WeaponStoreButton", UIRect::At(UIAnchor::TopLeft, {15, -672}, {100, 60}),
                              "STORE", HudStyle::Blue, 20);
    store.GetComponent<RectTransform>()->SetPivot({0, 0});
    store.GetComponent<RectTransform>()->SetAnchoredPosition({15, -672});
    hub.WeaponStoreButton = &store;

    // Popups in the middle of the screen.
    hub.KillRewardText = &HudText(ui, canvas, "KillRewardText", UIRect::At(UIAnchor::Center, {0, 140}, {400, 120}),
                                  "", 48, HudStyle::Gold);
    hub.KillRewardText->SetEnabled(false);
    hub.StuntsText = &HudText(ui, canvas, "StuntsText", UIRect::At(UIAnchor::Center, {0, 230}, {400, 120}), "", 48,
                              Color{0.4f, 1, 0.5f, 1});
    hub.StuntsText->SetEnabled(false);
    hub.AdsText = &HudText(ui, canvas, "AdsText", UIRect::At(UIAnchor::Center, {0, -160}, {520, 60}), "", 32,
                           HudStyle::TextColor);
    hub.AdsText->SetEnabled(false);
    hub.MPHText = &HudText(ui, canvas, "MPHText", UIRect::At(UIAnchor::Bottom, {0, 20}, {300, 60}), "", 36,
                           HudStyle::TextColor);
}

}  // namespace content::hud
