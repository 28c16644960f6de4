#pragma once

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace platform {

// Root of a piece of UI drawn over the screen. A root canvas (one with no canvas above it)
// drives its object's Transform: centred on the screen and scaled by scaleFactor(), so world
// positions of UI elements under it are screen pixels, origin bottom-left. Its own rect is the
// whole screen in canvas units (screen pixels / scaleFactor).
class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay };
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher draws later, i.e. on top, and gets touches first.
    int sortingOrder = 0;
    // Nested canvases use their parent's sorting order unless this is set.
    bool overrideSorting = false;

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};  // canvas units at scale 1
    // 0 keeps the width of the reference resolution, 1 the height; in between blends the two
    // in log space so that scale changes evenly whichever way the aspect goes.
    float matchWidthOrHeight = 0.0f;
    // Expand: the canvas covers at least the whole reference resolution whatever the aspect
    // (scale = the smaller of the width and height ratios), so a wide screen adds room at the
    // sides and a tall one at the top instead of shrinking the other axis. Overrides the match.
    bool expand = false;
    float constantScaleFactor = 1.0f;  // for ConstantPixelSize

    // Pixels per canvas unit for the current Screen size; nested canvases report their root's.
    float scaleFactor() const;
    // Scale-with-screen-size rule on its own (tests, layout previews).
    static float ScaleFor(Vector2 screen, Vector2 reference, float match);
    static float ExpandScaleFor(Vector2 screen, Vector2 reference);
    // Whole screen in canvas units.
    Vector2 size() const;

    bool isRootCanvas() const;
    Canvas& rootCanvas();
    // The order this canvas draws and receives touches in.
    int renderOrder() const;
    // Drawn and touchable: live, and every canvas above it enabled too.
    bool isShown() const;

    // Pushes the screen size and scale into the root canvas's Transform.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
