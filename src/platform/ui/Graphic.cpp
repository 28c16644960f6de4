/*
 * Decides whether a graphic is drawn and whether a touch stops at it. Raycast builds on isDrawn,
 * which builds on isLive, so a graphic that is not drawn is never hit.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::isLive() const {
    // Only the enabled state of shownWith counts here; its own shownWith link is not followed.
    return isActiveAndEnabled() && (!shownWith || shownWith->isActiveAndEnabled());
}

bool Graphic::isDrawn() const {
    if (!isLive()) return false;
    Canvas* c = canvas();
    return c && c->isShown();
}

bool Graphic::Raycast(Vector2 screen) const {
    if (!raycastTarget || !isDrawn()) return false;
    RectTransform* rt = rectTransform();
    // Graphics turned away from the viewer (flipped about x or y) are not hit.
    return rt && transform().forward().z > 0.0f && rt->ContainsScreenPoint(screen);
}

void Graphic::Awake() {
    if (!rectTransform()) gameObject().AddComponent<RectTransform>();
}

}  // namespace platform
