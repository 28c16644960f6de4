#pragma once

#include <array>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

class Canvas;

// Layout of a UI element inside its parent's rect, in canvas units. It sits beside the
// object's Transform and writes the Transform's local position (x, y; z is left alone) from
// the anchors; rotation and scale are the Transform's own local rotation and scale. Moving
// the Transform directly (SetPosition, SetParent keeping the world pose) is taken over into
// anchoredPosition at the next layout, so both ways of moving an element work.
//
// Anchors and pivot are fractions of the parent's rect (0,0 bottom-left, 1,1 top-right).
// World positions under a root canvas are screen pixels, origin bottom-left.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    // Pivot relative to the anchor reference point.
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return sizeDelta_; }
    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Makes the rect `size` long on one axis, keeping anchors and pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rect in the element's own space, relative to its pivot (canvas units, before scale).
    Rect rect() const;

    // Corners in world space (screen pixels under a root canvas): bottom-left, top-left,
    // top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Screen-space bounding box of the corners, in pixels.
    Rect GetScreenRect() const;
    // Centre of the rect in screen pixels.
    Vector2 ScreenCenter() const;
    // Where a screen point lands in this element's own space (relative to the pivot), through
    // the element's rotation and scale. False if the element is seen edge-on.
    bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // The nearest canvas at or above this element, or null when it is not under one.
    Canvas* canvas() const;

    // Brings this element's Transform (and its ancestors') up to date with the layout.
    // Every query above does this first.
    void Refresh() const;

private:
    void SyncFromTransform() const;
    // Where anchoredPosition is measured from, in the parent's space.
    Vector2 AnchorReference() const;
    Vector2 ParentSize() const;
    Rect ParentRect() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_{};
    // Local position this component last wrote, to notice moves made through the Transform.
    mutable Vector2 written_{};
    mutable bool hasWritten_ = false;
};

}  // namespace platform
