/*
 * Computes layout values from anchor points, sizes and edge offsets, with parent coordinates
 * running from (0, 0) at the bottom left to (1, 1) at the top right.
 */
#include "platform/ui/UIRect.h"

namespace platform {

Vector2 UIRect::Point(UIAnchor a) {
    switch (a) {
        case UIAnchor::TopLeft: return {0, 1};
        case UIAnchor::Top: return {0.5f, 1};
        case UIAnchor::TopRight: return {1, 1};
        case UIAnchor::Left: return {0, 0.5f};
        case UIAnchor::Center: return {0.5f, 0.5f};
        case UIAnchor::Right: return {1, 0.5f};
        case UIAnchor::BottomLeft: return {0, 0};
        case UIAnchor::Bottom: return {0.5f, 0};
        case UIAnchor::BottomRight: return {1, 0};
    }
    // Reached only by a value outside the enumerators, which is treated as Center.
    return {0.5f, 0.5f};
}

UIRect UIRect::At(UIAnchor a, Vector2 position, Vector2 size) {
    Vector2 p = Point(a);
    return {p, p, p, position, size};
}

UIRect UIRect::Stretch(Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin, Vector2 offsetMax) {
    // With the pivot in the middle, the offsets give the size change and the centre shift.
    UIRect r;
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = {0.5f, 0.5f};
    // Offsets of 5 and -15 in x give a size of -20 and a position of -5; Fill(4) gives -8 and 0 on
    // both axes.
    r.size = offsetMax - offsetMin;
    r.position = (offsetMin + offsetMax) * 0.5f;
    return r;
}

UIRect UIRect::Fill(float inset) { return Stretch({0, 0}, {1, 1}, {inset, inset}, {-inset, -inset}); }

}  // namespace platform
