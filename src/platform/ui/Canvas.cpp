/*
 * Works out how many pixels a canvas unit covers and fits a root canvas's Transform to the screen.
 * A nested canvas asks the canvases above it for its scale and, unless it overrides sorting, its
 * order, so only the root's scale settings count. Enabled canvases are listed in their scene's
 * CanvasRegistry.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace platform {

namespace {
Canvas* CanvasAbove(const Component& c) {
    // The search starts at the parent so that a canvas does not find itself.
    Transform* p = c.transform().parent();
    return p ? p->gameObject().GetComponentInParent<Canvas>() : nullptr;
}
}  // namespace

// Blends the two ratios by their logarithms. A 2560x360 screen against 1280x720 has ratios 2 and
// 0.5; a match of 0.5 averages log values 1 and -1 to 0, giving scale 1, where a plain average
// would give 1.25. Sizes of zero or less give 1, as they have no usable ratio.
float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    return std::exp2(Mathf::Lerp(logW, logH, Mathf::Clamp01(match)));
}

float Canvas::ExpandScaleFor(Vector2 screen, Vector2 reference) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // For 2560x1080 against 1280x720 the ratios are 2 and 1.5, so the scale is 1.5 and the canvas
    // about 1707x720 units.
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::scaleFactor() const {
    if (Canvas* above = CanvasAbove(*this)) return above->scaleFactor();
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (expand) return ExpandScaleFor(screen, referenceResolution);
    return ScaleFor(screen, referenceResolution, matchWidthOrHeight);
}

Vector2 Canvas::size() const {
    float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::isRootCanvas() const { return CanvasAbove(*this) == nullptr; }

Canvas& Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* above = CanvasAbove(*c)) c = above;
    return *c;
}

int Canvas::renderOrder() const {
    Canvas* above = CanvasAbove(*this);
    // Climbs until it meets a canvas that overrides sorting, or the root.
    return above && !overrideSorting ? above->renderOrder() : sortingOrder;
}

bool Canvas::isShown() const {
    if (!isActiveAndEnabled()) return false;
    for (Canvas* c = CanvasAbove(*this); c; c = CanvasAbove(*c))
        if (!c->enabled()) return false;
    return true;
}

void Canvas::Refresh() {
    if (!isRootCanvas()) return;
    Transform& t = transform();
    float s = scaleFactor();
    Vector3 centre(Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f);
    if (t.position() != centre) t.SetPosition(centre);
    if (t.rotation() != Quaternion::identity()) t.SetRotation(Quaternion::identity());
    Vector3 want(s, s, s);
    if (Transform* p = t.parent()) {
        Vector3 ps = p->lossyScale();
        // The parent's scale is divided out so that the world scale comes to s: under a parent
        // scaled by 2, s = 1.5 needs a local 0.75. An axis where the parent's scale is zero keeps
        // s undivided.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        want = {div(s, ps.x), div(s, ps.y), div(s, ps.z)};
    }
    if (t.localScale() != want) t.SetLocalScale(want);
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    scene().System<CanvasRegistry>().Add(this);
    // Any scene with UI takes touches through an event system.
    scene().System<EventSystem>();
}

void Canvas::OnDisable() {
    // The registry can be absent here, so the lookup is checked for null.
    if (auto* r = scene().FindSystem<CanvasRegistry>()) r->Remove(this);
}

}  // namespace platform
