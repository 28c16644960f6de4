// The weapon store panel: child 1 holds the four bars, 2 the coins, 3 the price, 4 the
// ammunition; then the pictures "WeaponTextures" (0 the frame, 1 to 10 the weapons), the paging
// buttons, "BuyWeapon" (its first child the offer label) and "WeaponStoreX". Over it the
// confirmation dialog "WeaponConfirmation".
#include <string>

#include "combat/WeaponTable.h"
#include "content/HudParts.h"
#include "content/HudStyle.h"
#include "content/templates/Weapons.h"
#include "core/GUIControls.h"
#include "economy/WeaponPicture.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace content::hud {

using namespace platform;

namespace {

// A text that ignores touches. It returns the text so that the caller can go on to set its style.
Text& Label(UIBuilder& ui, const Component& parent, const std::string& name, const UIRect& rect, const std::string& text,
            int size, Text::Anchor align, Color color = HudStyle::TextColor) {
    Text& t = ui.AddText(parent, name, rect, text, size, align, color);
    t.raycastTarget = false;
    return t;
}

// Adds one picture per weapon, all at the same spot with only one visible. Each shows the target
// texture of the studio camera at the same index, and a WeaponPicture on it receives that camera
// and its stand.
void BuildPictures(UIBuilder& ui, const Component& panel) {
    // 512x256 pictures shown at 460x230 in a frame on the left of the panel.
    RectTransform& pics = ui.AddRect(panel, "WeaponTextures", UIRect::At(UIAnchor::TopLeft, {40, -110}, {480, 290}));
    // The frame must come first: it takes child 0, so the weapon with table index i is child i +
    // 1, and the M10 at index 1 is child 2.
    ui.AddImage(pics, "Frame", UIRect::Fill(), Color{0.03f, 0.04f, 0.06f, 1}).raycastTarget = false;
    // Cameras are matched to weapons by position alone, so the studio has to return them in table
    // order.
    const std::vector<Camera*> cameras = templates::BuildWeaponStudio(panel.scene());
    for (int i = 0; i < weapons::kCount; ++i) {
        const auto& w = weapons::kWeapons[static_cast<size_t>(i)];
        // If the studio returns fewer cameras than there are weapons, the remaining pictures get a
        // null texture and keep their place in the order. The texture is passed as a raw pointer,
        // while the camera holds the owning one.
        const Texture* tex = i < static_cast<int>(cameras.size()) ? cameras[static_cast<size_t>(i)]->targetTexture.get() : nullptr;
        RawImage& pic = ui.AddRawImage(pics, std::string("Picture") + w.object, UIRect::At(UIAnchor::Top, {0, -10}, {460, 230}), tex);
        pic.raycastTarget = false;
        auto* p = pic.gameObject().AddComponent<WeaponPicture>();
        if (i < static_cast<int>(cameras.size())) {
            p->PictureCamera = cameras[static_cast<size_t>(i)];
            // The stand is the camera's parent object, so each studio camera needs a parent.
            p->Stand = &cameras[static_cast<size_t>(i)]->transform().parent()->gameObject();
        }
        // A child of the picture, so the name is shown and hidden along with it.
        Text& name = Label(ui, pic, "Name", UIRect::At(UIAnchor::Bottom, {0, -46}, {460, 40}), w.label, 30,
                           Text::Anchor::MiddleCenter, HudStyle::Gold);
        name.fontStyle = Text::FontStyle::Bold;
        // Starts on the first weapon; the others wait switched off.
        pic.gameObject().SetActive(i == 0);
    }
}

}  // namespace

// Builds the store and its confirmation, both hidden at the end. The hub receives only the two
// roots, so the parts are reached by child position or name, and the order of the calls below is
// part of the contract.
void BuildWeaponStore(UIBuilder& ui, GUIControls& hub, const Component& dialogs) {
    Image& d = HudStyle::AddPanel(ui, dialogs, "WeaponStore", UIRect::At(UIAnchor::Center, {0, 0}, {1060, 620}));
    d.color.a = 1;  // opaque: the bars and texts read against nothing behind
    // 0: the title.
    HudStyle::AddTitle(ui, d, "Title", "WEAPON STORE");
    // 1: the bars, damage, clip size, fire rate, range (display values 0 to 100).
    RectTransform& bars = ui.AddRect(d, "Bars", UIRect::At(UIAnchor::TopRight, {-40, -120}, {440, 260}));
    const char* names[4] = {"WeaponDamageSlider", "WeaponClipSizeSlider", "WeaponFireRateSlider", "WeaponRangeSlider"};
    const char* labels[4] = {"Damage", "Clip Size", "Fire Rate", "Range"};
    for (int i = 0; i < 4; ++i) {
        const float y = -38.0f - static_cast<float>(i) * 64.0f;
        Slider& s = HudStyle::AddSlider(ui, bars, names[i], UIRect::At(UIAnchor::TopRight, {0, y}, {260, 26}), 0, 100, 50);
        // The bars only display values: they take no input, and the handle is hidden where one is
        // found.
        s.SetInteractable(false);
        if (Transform* h = s.transform().Find("Handle Slide Area")) h->gameObject().SetActive(false);
    }
    // A second loop, so that the four sliders stay children 0 to 3 of the bars and the labels
    // follow. Each label is 24 higher than its bar and starts 12 above it, which puts both on one
    // centre line: -51 in the first row.
    for (int i = 0; i < 4; ++i) {
        const float y = -26.0f - static_cast<float>(i) * 64.0f;
        Label(ui, bars, std::string(labels[i]) + "Label", UIRect::At(UIAnchor::TopLeft, {0, y}, {170, 50}), labels[i], 28,
              Text::Anchor::MiddleLeft, HudStyle::MutedText);
    }
    // 2 coins, 3 price or lock, 4 ammunition.
    Label(ui, d, "WeaponStoreCoinsText", UIRect::At(UIAnchor::TopLeft, {40, -28}, {300, 56}), "$0", 36,
          Text::Anchor::MiddleLeft, HudStyle::Gold)
        .fontStyle = Text::FontStyle::Bold;
    Label(ui, d, "WeaponPriceText", UIRect::At(UIAnchor::BottomRight, {-40, 130}, {440, 56}), "Price: $0", 34,
          Text::Anchor::MiddleCenter)
        .fontStyle = Text::FontStyle::Bold;
    Label(ui, d, "StoreAmmoText", UIRect::At(UIAnchor::BottomLeft, {40, 40}, {480, 96}), "Total Ammo:\n0/0", 30,
          Text::Anchor::MiddleCenter, HudStyle::MutedText);
    // Added after the texts, so the fixed positions 0 to 4 are not shifted by the pictures.
    BuildPictures(ui, d);
    // The paging buttons overlap the left and right edges of the picture area, which spans 40 to
    // 520, and come after it in child order.
    HudStyle::AddButton(ui, d, "PrevWeapon", UIRect::At(UIAnchor::TopLeft, {20, -220}, {70, 90}), "<", HudStyle::Grey, 44);
    HudStyle::AddButton(ui, d, "NextWeapon", UIRect::At(UIAnchor::TopLeft, {470, -220}, {70, 90}), ">", HudStyle::Grey, 44);
    HudStyle::AddButton(ui, d, "BuyWeapon", UIRect::At(UIAnchor::BottomRight, {-80, 40}, {360, 84}), "Buy Weapon",
                        HudStyle::Green, 32);
    HudStyle::AddButton(ui, d, "WeaponStoreX", UIRect::At(UIAnchor::TopRight, {-14, -14}, {72, 72}), "X", HudStyle::Red, 36);
    d.gameObject().SetActive(false);
    hub.WeaponStore = &d.gameObject();

    // The confirmation: under its panel the title, the question, "Yes" and "No".
    Image& c = ui.AddImage(dialogs, "WeaponConfirmation", UIRect::Fill(), Color{0, 0, 0, 0.5f});
    // The panel sits inside the full-screen dimmer, so switching the dimmer off hides the whole
    // question.
    Image& p = HudStyle::AddPanel(ui, c, "Panel", UIRect::At(UIAnchor::Center, {0, 0}, {640, 400}));
    p.color.a = 1;
    HudStyle::AddTitle(ui, p, "WeaponConfirmationText1", "Buy Weapon");
    HudStyle::AddBody(ui, p, "WeaponConfirmationText2",
                      UIRect::Stretch({0, 0.5f}, {1, 0.5f}, {30, -40}, {-30, 80}), "Buy this weapon\nfor $0?", 34);
    HudStyle::AddButton(ui, p, "BuyWeaponYes", UIRect::At(UIAnchor::Bottom, {-140, 40}, {240, 84}), "YES", HudStyle::Green, 30);
    HudStyle::AddButton(ui, p, "BuyWeaponNo", UIRect::At(UIAnchor::Bottom, {140, 40}, {240, 84}), "NO", HudStyle::Grey, 30);
    c.gameObject().SetActive(false);
    // The hub gets the dimmer, not the panel; the panel is one level below it.
    hub.WeaponConfirmation = &c.gameObject();
}

}  // namespace content::hud
