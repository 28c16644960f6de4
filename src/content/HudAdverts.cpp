// The advert controller and the game's own house advert: what a shown advert looks like on the
// desktop, where no advertising network is used.
#include <string>

#include "content/HudParts.h"
#include "content/HudStyle.h"
#include "core/GUIControls.h"
#include "economy/AdsScript.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content::hud {

using namespace platform;

void BuildAdverts(UIBuilder& ui, GUIControls& hub, const Component& gui) {
    Canvas& canvas = ui.AddCanvas("AdvertCanvas", kAdvertOrder, 0.0f, &gui);
    SceneObject& adsObject = gui.scene().CreateObject("Ads", &canvas.transform());
    AdsScript& ads = *adsObject.AddComponent<AdsScript>();

    // Result messages ("+$5000", "No ads available...") over the game and the dialogs, on a
    // dark backing that shows with them.
    Image& back = ui.AddImage(canvas, "AdsScriptTextBack", UIRect::At(UIAnchor::Center, {0, -282}, {720, 110}),
                              Color{0.05f, 0.06f, 0.09f, 0.92f});
    back.raycastTarget = false;
    back.SetEnabled(false);
    ads.AdsScriptTextBack = &back;
    Text& message = ui.AddText(back, "AdsScriptText", UIRect::Fill(), "", 36, Text::Anchor::MiddleCenter, HudStyle::Gold);
    message.fontStyle = Text::FontStyle::Bold;
    message.raycastTarget = false;
    message.SetEnabled(false);
    ads.AdsScriptText = &message;
    // The "No Ads Available" notice is asked for from open dialogs: it too draws over them.
    if (hub.AdsText) hub.AdsText->transform().SetParent(&canvas.transform(), false);

    // The house advert: a poster for the game itself, with its countdown and a close button.
    Image& advert = ui.AddImage(canvas, "HouseAdvert", UIRect::Fill(), Color{0.04f, 0.12f, 0.22f, 1});
    ui.AddImage(advert, "Sea", UIRect::Stretch({0, 0}, {1, 0.32f}), Color{0.05f, 0.32f, 0.52f, 1}).raycastTarget = false;
    ui.AddImage(advert, "Sun", UIRect::At(UIAnchor::Center, {330, 40}, {170, 170}), Color{1.0f, 0.72f, 0.3f, 1})
        .raycastTarget = false;
    for (int i = 0; i < 7; ++i) {
        const float h = 120.0f + static_cast<float>((i * 53) % 170);
        ui.AddImage(advert, "Tower" + std::to_string(i + 1),
                    UIRect::Stretch({0.06f + 0.055f * static_cast<float>(i), 0.32f}, {0.1f + 0.055f * static_cast<float>(i), 0.32f},
                                    {0, 0}, {0, h}),
                    Color{0.08f, 0.08f, 0.12f, 1})
            .raycastTarget = false;
    }
    Text& title = ui.AddText(advert, "AdvertTitle", UIRect::At(UIAnchor::Top, {0, -70}, {1100, 130}), "BAYSIDE", 110,
                             Text::Anchor::MiddleCenter, HudStyle::Gold);
    title.fontStyle = Text::FontStyle::Bold;
    title.raycastTarget = false;
    ui.AddText(advert, "AdvertLine", UIRect::At(UIAnchor::Top, {0, -210}, {1100, 70}),
               "The city by the ocean is yours. Drive, fly, race - own it all.", 34, Text::Anchor::MiddleCenter,
               HudStyle::TextColor)
        .raycastTarget = false;
    Text& countdown = ui.AddText(advert, "HouseAdvertText", UIRect::At(UIAnchor::Bottom, {0, 40}, {700, 60}), "", 32,
                                 Text::Anchor::MiddleCenter, HudStyle::MutedText);
    countdown.raycastTarget = false;
    ads.HouseAdvertText = &countdown;
    ads.HouseAdvertClose = &HudStyle::AddButton(ui, advert, "HouseAdvertClose",
                                                UIRect::At(UIAnchor::TopRight, {-20, -20}, {80, 80}), "X", HudStyle::Grey, 40);
    advert.gameObject().SetActive(false);
    ads.HouseAdvert = &advert.gameObject();
}

}  // namespace content::hud
