#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {

class Canvas;
class RectTransform;

// Something a canvas draws: an image, a raw image or a text. Only live graphics (enabled, on
// an active object, under a shown canvas) are drawn and, with raycastTarget, take touches.
class Graphic : public Component {
public:
    Color color = Color::white();
    // Whether touches stop at this graphic. Set false for decoration that must let touches through.
    bool raycastTarget = true;
    // Set by a Selectable's colour transition (normal, highlighted, pressed, disabled) and by a
    // Toggle's check mark; multiplied onto `color` when drawing, so game code keeps `color`.
    Color tintColor = Color::white();

    // A label or decoration that shows only while this other graphic is enabled too: a
    // button's label goes when its image is switched off. Null: shown on its own terms.
    Ref<Graphic> shownWith;

    Color drawColor() const { return color * tintColor; }
    // Enabled and live, and so is `shownWith` when it is set.
    bool isLive() const;
    RectTransform* rectTransform() const;
    // Nearest canvas above (or on) this object.
    Canvas* canvas() const;
    // Live and under a shown canvas.
    bool isDrawn() const;
    // Whether a touch at this screen point (pixels, origin bottom-left) stops here.
    bool Raycast(Vector2 screen) const;

    void Awake() override;
};

}  // namespace platform
