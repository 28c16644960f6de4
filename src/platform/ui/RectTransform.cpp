/*
 * Works out an element's rect from its parent's rect, the anchors, the pivot and sizeDelta, and
 * places its Transform at the anchor reference point plus anchoredPosition_. Parent rects are
 * computed on demand by walking up the hierarchy. SyncFromTransform carries outside moves into
 * anchoredPosition_, and Refresh writes the layout back to the Transform, parent first. World and
 * screen queries refresh before they use the Transform's position.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {
// The root canvas on this very object, if any: its rect is the screen, not a layout result.
Canvas* RootCanvasOn(const SceneObject& o) {
    Canvas* c = o.GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

// The RectTransform is asked first because its rect() handles a root canvas on the same object
// itself; the canvas branch serves a root canvas beside a plain Transform.
Rect RectOf(const Transform* t) {
    if (!t) return {};
    const SceneObject& o = t->gameObject();
    if (auto* rt = o.GetComponent<RectTransform>()) return rt->rect();
    if (Canvas* c = RootCanvasOn(o)) {
        Vector2 s = c->size();
        return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    }
    return {};  // a plain Transform: a point at its origin
}
}  // namespace

Vector2 RectTransform::ParentSize() const { return ParentRect().size(); }
Rect RectTransform::ParentRect() const { return RectOf(transform().parent()); }

Rect RectTransform::rect() const {
    if (Canvas* c = RootCanvasOn(gameObject())) {
        Vector2 s = c->size();
        return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    }
    Vector2 ps = ParentSize();
    // The anchors take a share of the parent and sizeDelta_ is added to it: with a parent 200
    // wide, anchors 0.25 to 0.75 and sizeDelta_ 10, the width is 110, and a pivot of 0.5 puts the
    // left edge at -55.
    Vector2 size{(anchorMax_.x - anchorMin_.x) * ps.x + sizeDelta_.x, (anchorMax_.y - anchorMin_.y) * ps.y + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    // The pivot picks the point between the two anchors: for a parent from x -100 to 100, anchors
    // 0 to 0.5 and pivot 0.5, it is -100 + 200 * 0.25 = -50.
    return {pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
            pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
}

void RectTransform::SyncFromTransform() const {
    // Before the first layout the Transform's position does not come from the anchors, so it must
    // not replace anchoredPosition_.
    if (!hasWritten_) return;
    const Vector3& lp = transform().localPosition();
    if (lp.x == written_.x && lp.y == written_.y) return;
    // Moved through the Transform (or re-parented keeping its place): that position now rules.
    anchoredPosition_ = Vector2{lp.x, lp.y} - AnchorReference();
    written_ = {lp.x, lp.y};
}

void RectTransform::Refresh() const {
    if (Transform* p = transform().parent()) {
        const SceneObject& po = p->gameObject();
        if (auto* prt = po.GetComponent<RectTransform>())
            prt->Refresh();
        else if (Canvas* c = RootCanvasOn(po))
            c->Refresh();
    }
    if (Canvas* c = RootCanvasOn(gameObject())) {
        c->Refresh();
        return;
    }
    // Outside moves are taken in before the wanted position is computed, or the write below would
    // undo them.
    SyncFromTransform();
    Vector2 want = AnchorReference() + anchoredPosition_;
    Transform& t = transform();
    const Vector3& lp = t.localPosition();
    if (lp.x != want.x || lp.y != want.y) t.SetLocalPosition({want.x, want.y, lp.z});
    written_ = want;
    hasWritten_ = true;
}

Vector2 RectTransform::anchoredPosition() const {
    SyncFromTransform();
    return anchoredPosition_;
}

Vector2 RectTransform::offsetMin() const {
    Vector2 ap = anchoredPosition();
    return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    Vector2 ap = anchoredPosition();
    return {ap.x + sizeDelta_.x * (1 - pivot_.x), ap.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Must come before the anchor changes, since an outside move is measured against the reference
    // point of the old anchors. After this, written_ matches the Transform, so the sync inside
    // Refresh changes nothing. The other anchor setters and SetPivot keep the same order.
    SyncFromTransform();
    anchorMin_ = v;
    Refresh();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    SyncFromTransform();
    anchorMax_ = v;
    Refresh();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    SyncFromTransform();
    anchorMin_ = min;
    anchorMax_ = max;
    Refresh();
}

void RectTransform::SetPivot(Vector2 v) {
    SyncFromTransform();
    pivot_ = v;
    Refresh();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    SyncFromTransform();
    anchoredPosition_ = v;
    Refresh();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    Refresh();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, size delta 100
    // and position 0, offsetMin is -50; setting -30 gives d = 20, size delta 80 and position 10,
    // so offsetMax stays 50. offsetMin() also syncs before the fields change.
    Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += Vector2{d.x * (1 - pivot_.x), d.y * (1 - pivot_.y)};
    Refresh();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += Vector2{d.x * pivot_.x, d.y * pivot_.y};
    Refresh();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    // Solves the size formula in rect() for sizeDelta_: a parent 200 wide with anchors 0 to 1 and
    // a wanted size of 150 gives -50.
    Vector2 ps = ParentSize();
    if (axis == Axis::Horizontal)
        sizeDelta_.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
    Refresh();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Refresh();
    Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
            t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

Rect RectTransform::GetScreenRect() const {
    auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

Vector2 RectTransform::ScreenCenter() const {
    Refresh();
    Vector2 c = rect().center();
    Vector3 w = transform().TransformPoint({c.x, c.y, 0});
    return {w.x, w.y};
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
    Refresh();
    const Transform& t = transform();
    // The screen ray runs along +z; meet it with the element's plane.
    Vector3 n = t.forward();
    if (std::fabs(n.z) < 1e-6f) return false;
    Vector3 o = t.position();
    // Solves the plane equation n · (p - o) = 0 for z at the given screen x and y; the division is
    // why an edge-on element is rejected above.
    float z = o.z - (n.x * (screen.x - o.x) + n.y * (screen.y - o.y)) / n.z;
    Vector3 p = t.InverseTransformPoint({screen.x, screen.y, z});
    local = {p.x, p.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    // A squashed element covers nothing (the inverse transform would map every point onto it).
    Vector3 s = transform().lossyScale();
    if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f) return false;
    Vector2 local;
    return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

}  // namespace platform
