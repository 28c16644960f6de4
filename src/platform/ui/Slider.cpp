/*
 * Maps a value between a minimum and a maximum to the anchors of a fill and a handle, and maps a
 * dragging finger back to a value. Pointer handlers go through UpdateDrag and SetNormalizedValue,
 * while Set clamps, stores, redraws and notifies in that order, so listeners already see the new
 * value.
 */
#include "platform/ui/Slider.h"

#include "platform/math/Mathf.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
RectTransform* ParentRect(RectTransform* r) {
    Transform* p = r ? r->transform().parent() : nullptr;
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}
}  // namespace

float Slider::Clamp(float v) const {
    v = Mathf::Clamp(v, minValue_, maxValue_);
    // Halves round to even, as the range rounding of the original engine does.
    return wholeNumbers_ ? Mathf::Round(v) : v;
}

float Slider::value() const { return wholeNumbers_ ? Mathf::Round(value_) : value_; }

void Slider::Set(float v, bool notify) {
    float c = Clamp(v);
    if (c == value_) return;
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(c);
}

void Slider::SetMinValue(float v) {
    if (v == minValue_) return;
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value is unchanged, yet its place in the range has moved: value 5
    // in 0 to 10 sits at 0.5, and after the minimum becomes 4 it sits at 1/6. The other range
    // setters redraw for the same reason.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (v == maxValue_) return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    if (on == wholeNumbers_) return;
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range has no meaningful position, so it counts as the start.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue_, maxValue_, t)); }

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    int a = axis();
    bool rev = reversed();
    if (RectTransform* f = fillRect_.get()) {
        // Only the anchors along the slider's axis change. At t = 0.25 the fill spans 0 to 0.25,
        // or 0.75 to 1 when reversed, and the handle's two anchors meet at 0.25 or 0.75.
        Vector2 mn = f->anchorMin(), mx = f->anchorMax();
        (a == 0 ? mn.x : mn.y) = rev ? 1 - t : 0;
        (a == 0 ? mx.x : mx.y) = rev ? 1 : t;
        f->SetAnchors(mn, mx);
    }
    if (RectTransform* h = handleRect_.get()) {
        Vector2 mn = h->anchorMin(), mx = h->anchorMax();
        float at = rev ? 1 - t : t;
        (a == 0 ? mn.x : mn.y) = at;
        (a == 0 ? mx.x : mx.y) = at;
        h->SetAnchors(mn, mx);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

RectTransform* Slider::DragRect() const {
    if (RectTransform* r = ParentRect(handleRect_.get())) return r;
    if (RectTransform* r = ParentRect(fillRect_.get())) return r;
    return GetComponent<RectTransform>();
}

bool Slider::MayDrag(const PointerEventData& e) const {
    return IsInteractable() && e.button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = DragRect();
    if (!area) return;
    Rect r = area->rect();
    float len = Axis(r.size(), axis());
    Vector2 local;
    if (len <= 0 || !area->ScreenPointToLocalPoint(e.position, local)) return;
    // The local point is relative to the pivot; this makes it relative to the rect's corner. On a
    // 200 long area, a finger at 60 with a grab offset of 10 gives t = 0.25.
    local -= r.position();
    float t = Mathf::Clamp01((Axis(local, axis()) - Axis(dragOffset_, axis())) / len);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!MayDrag(e)) return;
    Selectable::OnPointerDown(e);
    // Cleared on each press, so a press off the handle does not reuse the offset of an earlier
    // grab.
    dragOffset_ = {};
    RectTransform* h = handleRect_.get();
    Vector2 local;
    if (h && h->ContainsScreenPoint(e.position) && h->ScreenPointToLocalPoint(e.position, local)) {
        // Grabbed by the handle: keep the finger where it took hold, relative to the handle centre.
        dragOffset_ = local - h->rect().center();
    } else {
        UpdateDrag(e);
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (MayDrag(e)) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

}  // namespace platform
