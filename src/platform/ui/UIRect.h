#pragma once

#include "platform/math/Vector2.h"

namespace platform {

// The nine anchor points of a parent rect.
enum class UIAnchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A RectTransform's layout as a value, for building UI in code. Units are canvas units
// (1280x720 reference); y grows upwards.
struct UIRect {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{};  // anchoredPosition
    Vector2 size{100, 100};  // sizeDelta

    static Vector2 Point(UIAnchor a);
    // A fixed-size element pinned to one anchor point, with its pivot at the same point of its
    // own rect: At(TopRight, {-20, -20}, {80, 80}) puts its top-right corner 20 units in from
    // the parent's top-right corner.
    static UIRect At(UIAnchor a, Vector2 position, Vector2 size);
    // Stretched between two anchor points, `offsetMin`/`offsetMax` from them.
    static UIRect Stretch(Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin = {}, Vector2 offsetMax = {});
    // The whole parent, `inset` units in on every side.
    static UIRect Fill(float inset = 0.0f);
    UIRect WithPivot(Vector2 p) const {
        UIRect r = *this;
        r.pivot = p;
        return r;
    }
};

}  // namespace platform
