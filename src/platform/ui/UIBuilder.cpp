/*
 * Creates UI elements as scene objects and sets their layout and components from the arguments.
 * Elements below a canvas start in Child, which makes the object under its parent and hands the
 * UIRect to Apply. Buttons, sliders and toggles are composed from the simpler calls, with the
 * widget component on the outermost object. Sliders and toggles get their starting value only
 * after their graphics are wired.
 */
#include "platform/ui/UIBuilder.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace platform {

// The size is relative to the anchors: with anchors at 0 and 1, a width of -20 makes the element
// 20 units narrower than its parent; with equal anchors it is the width itself.
void UIBuilder::Apply(RectTransform& rt, const UIRect& r) {
    rt.SetAnchors(r.anchorMin, r.anchorMax);
    rt.SetPivot(r.pivot);
    rt.SetSizeDelta(r.size);
    rt.SetAnchoredPosition(r.position);
}

RectTransform& UIBuilder::Child(const Component& parent, const std::string& name, const UIRect& rect) {
    SceneObject& o = scene_.CreateObject(name, &parent.transform());
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (!rt) rt = o.AddComponent<RectTransform>();
    Apply(*rt, rect);
    return *rt;
}

Canvas& UIBuilder::AddCanvas(const std::string& name, int sortingOrder, float match, const Component* parent) {
    SceneObject& o = scene_.CreateObject(name, parent ? &parent->transform() : nullptr);
    o.AddComponent<RectTransform>();
    Canvas* c = o.AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    c->matchWidthOrHeight = match;
    // Comes last so that it runs with the sorting order and match value in place.
    c->Refresh();
    return *c;
}

RectTransform& UIBuilder::AddRect(const Component& parent, const std::string& name, const UIRect& rect) {
    return Child(parent, name, rect);
}

Image& UIBuilder::AddImage(const Component& parent, const std::string& name, const UIRect& rect, Color color,
                           Sprite sprite) {
    RectTransform& rt = Child(parent, name, rect);
    Image* img = rt.gameObject().AddComponent<Image>();
    img->color = color;
    img->sprite = std::move(sprite);
    return *img;
}

RawImage& UIBuilder::AddRawImage(const Component& parent, const std::string& name, const UIRect& rect,
                                 const Texture* texture, Color color) {
    RectTransform& rt = Child(parent, name, rect);
    RawImage* img = rt.gameObject().AddComponent<RawImage>();
    img->texture = texture;
    img->color = color;
    return *img;
}

Text& UIBuilder::AddText(const Component& parent, const std::string& name, const UIRect& rect, std::string text,
                         int fontSize, Text::Anchor alignment, Color color) {
    RectTransform& rt = Child(parent, name, rect);
    Text* t = rt.gameObject().AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = color;
    return *t;
}

Button& UIBuilder::AddButton(const Component& parent, const std::string& name, const UIRect& rect,
                             const std::string& label, Color color, std::function<void()> onClick) {
    Image& img = AddImage(parent, name, rect, color);
    Button* b = img.gameObject().AddComponent<Button>();
    b->targetGraphic = &img;
    if (!label.empty()) AddText(img, "Text", UIRect::Fill(), label).shownWith = &img;
    // An empty function is not registered, so a button built without a handler gets no listener
    // here.
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return *b;
}

Slider& UIBuilder::AddSlider(const Component& parent, const std::string& name, const UIRect& rect, float minValue,
                             float maxValue, float value, bool wholeNumbers) {
    RectTransform& rt = Child(parent, name, rect);
    AddImage(rt, "Background", UIRect::Stretch({0, 0.25f}, {1, 0.75f}), Color::FromBytes(200, 200, 200));
    // Fill and handle areas are inset by half a handle so the handle stays inside at the ends.
    RectTransform& fillArea = AddRect(rt, "Fill Area", UIRect::Stretch({0, 0.25f}, {1, 0.75f}, {5, 0}, {-15, 0}));
    // Both x anchors sit on the area's left edge, 5 units into the slider, and the fill reaches 5
    // units to each side, so it starts flush with the slider's left edge.
    Image& fill = AddImage(fillArea, "Fill", UIRect::Stretch({0, 0}, {0, 1}, {-5, 0}, {5, 0}));
    RectTransform& handleArea = AddRect(rt, "Handle Slide Area", UIRect::Stretch({0, 0}, {1, 1}, {10, 0}, {-10, 0}));
    Image& handle = AddImage(handleArea, "Handle", UIRect::Stretch({0, 0}, {0, 1}, {-10, 0}, {10, 0}));
    Slider* s = rt.gameObject().AddComponent<Slider>();
    s->targetGraphic = &handle;
    s->SetFillRect(fill.rectTransform());
    s->SetHandleRect(handle.rectTransform());
    // Range first, so that the value is clamped against the final range.
    if (minValue > s->maxValue()) {
        // Given minValue <= maxValue, this order keeps the range from inverting between the two
        // calls. A new slider spans 0 to 1: for 5 to 10, setting the minimum first would give 5 to
        // 1. For -10 to -5 the other branch passes through -10 to 1.
        s->SetMaxValue(maxValue);
        s->SetMinValue(minValue);
    } else {
        s->SetMinValue(minValue);
        s->SetMaxValue(maxValue);
    }
    // Set before the value, so that the value is rounded as it goes in.
    s->SetWholeNumbers(wholeNumbers);
    s->SetValueWithoutNotify(value);
    return *s;
}

Toggle& UIBuilder::AddToggle(const Component& parent, const std::string& name, const UIRect& rect, bool isOn,
                             const std::string& label) {
    Image& bg = AddImage(parent, name, rect);
    Toggle* t = bg.gameObject().AddComponent<Toggle>();
    t->targetGraphic = &bg;
    Image& check = AddImage(bg, "Checkmark", UIRect::Fill(4), Color::FromBytes(50, 50, 50));
    t->SetGraphic(&check);
    // A new Toggle is on, so true returns early and the check mark keeps the alpha of 1 from
    // SetGraphic; false fades it to 0.
    t->SetIsOnWithoutNotify(isOn);
    // The label lies outside the box, from 8 to 208 units right of its right edge.
    if (!label.empty()) AddText(bg, "Label", UIRect::Stretch({1, 0}, {1, 1}, {8, 0}, {208, 0}), label, 14, Text::Anchor::MiddleLeft);
    return *t;
}

}  // namespace platform
