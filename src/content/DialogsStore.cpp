// The weapon store panel: child 1 holds the four bars, 2 the coins, 3 the price, 4 the ammunition.
#include "content/HudParts.h"
#include "content/HudStyle.h"
#include "core/GUIControls.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace content::hud {

using namespace platform;

void BuildWeaponStore(UIBuilder& ui, GUIControls& hub, const Component& dialogs) {
    Image& d = HudStyle::AddPanel(ui, dialogs, "WeaponStore", UIRect::At(UIAnchor::Center, {0, 0}, {1000, 600}));
    HudStyle::AddTitle(ui, d, "Title", "WEAPON STORE");
    RectTransform& bars = ui.AddRect(d, "Bars", UIRect::Stretch({0.5f, 0.3f}, {1, 0.8f}, {20, 0}, {-30, 0}));
    const char* names[4] = {"Damage", "Range", "FireRate", "Accuracy"};
    for (int i = 0; i < 4; ++i) {
        Slider& s = HudStyle::AddSlider(ui, bars, names[i], UIRect::At(UIAnchor::Top, {0, -20.0f - i * 60.0f}, {400, 36}),
                                        0, 1, 0.5f);
        s.SetInteractable(false);
    }
    HudStyle::AddBody(ui, d, "StoreCoinsText", UIRect::At(UIAnchor::TopRight, {-30, -90}, {300, 50}), "$0", 32).color =
        HudStyle::Gold;
    HudStyle::AddBody(ui, d, "StorePriceText", UIRect::At(UIAnchor::BottomLeft, {40, 140}, {400, 50}), "Price: $0", 30);
    HudStyle::AddBody(ui, d, "StoreAmmoText", UIRect::At(UIAnchor::BottomLeft, {40, 200}, {400, 50}), "Ammo: 0", 30);
    HudStyle::AddButton(ui, d, "BuyWeapon", UIRect::At(UIAnchor::Bottom, {-150, 30}, {260, 84}), "BUY", HudStyle::Green, 30);
    HudStyle::AddButton(ui, d, "CloseStore", UIRect::At(UIAnchor::Bottom, {150, 30}, {260, 84}), "CLOSE", HudStyle::Grey, 30);
    d.gameObject().SetActive(false);
    hub.WeaponStore = &d.gameObject();
}

}  // namespace content::hud
