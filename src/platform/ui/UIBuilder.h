#pragma once

#include <functional>
#include <string>

#include "platform/math/Color.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace platform {

class Button;
class Canvas;
class Component;
class Image;
class RawImage;
class RectTransform;
class Scene;
class Slider;
class Texture;
class Toggle;

// Short calls for building HUDs and dialogs in code. Each Add* creates a named child of
// `parent` (any component of the parent object, e.g. a Canvas or a RectTransform) with its
// RectTransform laid out by `rect`, plus the widget, and returns the widget. Objects are
// created active; wrap a whole build in Scene::BuildScope to set fields before Awake.
class UIBuilder {
public:
    explicit UIBuilder(Scene& scene) : scene_(scene) {}

    // A root canvas object (reference resolution 1280x720, scale with screen size).
    Canvas& AddCanvas(const std::string& name, int sortingOrder = 0, float matchWidthOrHeight = 0.0f,
                      const Component* parent = nullptr);
    // An empty element (group, panel without a picture, layout frame).
    RectTransform& AddRect(const Component& parent, const std::string& name, const UIRect& rect);
    Image& AddImage(const Component& parent, const std::string& name, const UIRect& rect,
                    Color color = Color::white(), Sprite sprite = {});
    RawImage& AddRawImage(const Component& parent, const std::string& name, const UIRect& rect,
                          const Texture* texture = nullptr, Color color = Color::white());
    Text& AddText(const Component& parent, const std::string& name, const UIRect& rect, std::string text,
                  int fontSize = 14, Text::Anchor alignment = Text::Anchor::MiddleCenter,
                  Color color = Color::FromBytes(50, 50, 50));
    // Image + Button; a non-empty label adds a child "Text" filling the button (its first child).
    Button& AddButton(const Component& parent, const std::string& name, const UIRect& rect,
                      const std::string& label = "", Color color = Color::white(),
                      std::function<void()> onClick = {});
    // Slider with children "Background", "Fill Area"/"Fill" and "Handle Slide Area"/"Handle",
    // left to right. The value is set without notifying (nothing listens yet).
    Slider& AddSlider(const Component& parent, const std::string& name, const UIRect& rect, float minValue = 0.0f,
                      float maxValue = 1.0f, float value = 0.0f, bool wholeNumbers = false);
    // Background image + Toggle with a child "Checkmark" image, and a child "Label" when given.
    Toggle& AddToggle(const Component& parent, const std::string& name, const UIRect& rect, bool isOn,
                      const std::string& label = "");

    static void Apply(RectTransform& rt, const UIRect& rect);

private:
    RectTransform& Child(const Component& parent, const std::string& name, const UIRect& rect);
    Scene& scene_;
};

}  // namespace platform
