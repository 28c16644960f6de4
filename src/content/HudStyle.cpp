/*
 * Builds ready-styled widgets: the UIBuilder creates each one, and the helper then sets colour,
 * size or weight on what came back. A reference to that same widget is returned, so callers can go
 * on adjusting it, as the start screen does with its title colours. The two option sprites at the
 * end are painted pixel by pixel on first use and kept in function statics, because a Sprite
 * carries only a raw texture pointer.
 */
#include "content/HudStyle.h"

#include <memory>

#include "platform/render/Texture2D.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace HudStyle {

using namespace platform;

Button& AddButton(UIBuilder& ui, const Component& parent, const std::string& name, const UIRect& rect,
                  const std::string& label, Color color, int fontSize) {
    Button& b = ui.AddButton(parent, name, rect, label, color);
    // The label is looked up as the button's first child. If there is no such child, or it has no
    // Text, the button is returned unstyled.
    if (Transform* t = b.transform().GetChild(0))
        if (auto* text = t->gameObject().GetComponent<Text>()) {
            text->color = TextColor;
            text->fontSize = fontSize;
            text->fontStyle = Text::FontStyle::Bold;
            text->alignment = Text::Anchor::MiddleCenter;
            text->raycastTarget = false;
        }
    return b;
}

Image& AddPanel(UIBuilder& ui, const Component& parent, const std::string& name, const UIRect& rect) {
    Image& body = ui.AddImage(parent, name, rect, PanelColor);
    return body;
}

Text& AddTitle(UIBuilder& ui, const Component& parent, const std::string& name, const std::string& text, float top) {
    // Both anchors lie on the parent's top edge, so the offsets alone give the height: with top at
    // -20 the strip runs from 80 to 20 units below the edge, inset 20 at each side.
    Text& t = ui.AddText(parent, name, UIRect::Stretch({0, 1}, {1, 1}, {20, top - 60}, {-20, top}), text, 40,
                         Text::Anchor::MiddleCenter, Gold);
    t.fontStyle = Text::FontStyle::Bold;
    t.raycastTarget = false;
    return t;
}

Text& AddBody(UIBuilder& ui, const Component& parent, const std::string& name, const UIRect& rect,
              const std::string& text, int fontSize) {
    Text& t = ui.AddText(parent, name, rect, text, fontSize, Text::Anchor::MiddleCenter, TextColor);
    t.raycastTarget = false;
    return t;
}

Slider& AddSlider(UIBuilder& ui, const Component& parent, const std::string& name, const UIRect& rect, float minValue,
                  float maxValue, float value, Color fill) {
    Slider& s = ui.AddSlider(parent, name, rect, minValue, maxValue, value);
    if (Transform* bg = s.transform().Find("Background"))
        if (auto* img = bg->gameObject().GetComponent<Image>()) img->color = Color{0.25f, 0.27f, 0.32f, 1};
    if (RectTransform* f = s.fillRect())
        if (auto* img = f->gameObject().GetComponent<Image>()) img->color = fill;
    return s;
}

namespace {
// A 64x32 button face: a fill with a 2-pixel lighter rim.
std::shared_ptr<Texture2D> MakeFace(const char* name, Color fill, Color rim) {
    auto t = std::make_shared<Texture2D>(64, 32, fill);
    t->name = name;
    // The rim is columns 0, 1, 62 and 63 and rows 0, 1, 30 and 31, which leaves 60x28 of fill.
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 32; ++y)
            if (x < 2 || y < 2 || x >= 62 || y >= 30) t->SetPixel(x, y, rim);
    t->Apply();
    return t;
}
// Takes no share in ownership: the caller must keep the texture alive as long as the sprite is
// drawn.
Sprite SpriteOf(const std::shared_ptr<Texture2D>& t) { return Sprite{t->name, t.get(), {0, 0, 1, 1}}; }
}  // namespace

Sprite ChosenOption() {
    static const std::shared_ptr<Texture2D> face = MakeFace("Button1", Color{0.95f, 0.72f, 0.15f, 1}, Color{1, 0.93f, 0.6f, 1});
    return SpriteOf(face);
}

Sprite OtherOption() {
    static const std::shared_ptr<Texture2D> face = MakeFace("Button2", Color{0.22f, 0.24f, 0.29f, 1}, Color{0.45f, 0.48f, 0.55f, 1});
    return SpriteOf(face);
}

}  // namespace HudStyle
