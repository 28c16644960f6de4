/*
 * Turns the frame's touches into pointer events on UI objects. For each touch InputStep finds or
 * makes a PointerState, raycasts at its position and handles press or release; a finger still down
 * then goes through hover and drag handling, while a lifted one has its state erased. Hits are
 * read from the draw order backwards, so what is drawn last is found first. Presses, clicks and
 * drags go to the nearest object up the hierarchy that handles them, whereas enter and exit events
 * run along the chain of parents.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIDrawOrder.h"

namespace platform {

namespace {

// Live components of `o` that implement handler I, collected first so handlers may change
// the object (add, remove, destroy components) while the event is delivered.
template <class I>
std::vector<Ref<Component>> HandlersOn(SceneObject* o) {
    std::vector<Ref<Component>> out;
    if (!o) return out;
    for (auto& c : o->components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) out.emplace_back(c.get());
    return out;
}

template <class I, class F>
bool Execute(SceneObject* o, F&& call) {
    // Each handler is checked again just before its call, so one that an earlier handler destroyed
    // or disabled is skipped. The result tells whether handlers were found at the start, not
    // whether one ran.
    auto handlers = HandlersOn<I>(o);
    for (auto& h : handlers)
        if (Component* c = h.get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<I*>(c));
    return !handlers.empty();
}

// The object itself or its nearest ancestor with a live handler of kind I.
template <class I>
SceneObject* HandlerFor(SceneObject* o) {
    for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (!HandlersOn<I>(o).empty()) return o;
    return nullptr;
}

template <class I, class F>
SceneObject* ExecuteHierarchy(SceneObject* o, F&& call) {
    // Only the nearest object with a live handler gets the event; its ancestors do not. That
    // object is returned so the caller can remember who took it.
    SceneObject* target = HandlerFor<I>(o);
    if (target) Execute<I>(target, call);
    return target;
}

SceneObject* Parent(SceneObject* o) {
    return o && o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->FindSystem<EventSystem>() : nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const {
    std::vector<RaycastResult> out;
    // items_ is a buffer shared with Raycast and refilled on each call, so neither may run while
    // the other is looping over it.
    UIDrawOrder::Collect(scene_, items_);
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->graphic->Raycast(screen))
            out.push_back({Ref<SceneObject>(&it->graphic->gameObject()), it->graphic, it->sortingOrder, it->depth, screen});
    return out;
}

RaycastResult EventSystem::Raycast(Vector2 screen) const {
    UIDrawOrder::Collect(scene_, items_);
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->graphic->Raycast(screen))
            return {Ref<SceneObject>(&it->graphic->gameObject()), it->graphic, it->sortingOrder, it->depth, screen};
    return {};
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* p = pointer(pointerId);
    return p && p->pointerEnter;
}

bool EventSystem::IsPointerOverGameObject() const {
    return std::any_of(pointers_.begin(), pointers_.end(), [](const PointerState& s) { return static_cast<bool>(s.data.pointerEnter); });
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    // The pointer returned leads into pointers_, so it must not be kept once pointers are added or
    // erased.
    for (auto& s : pointers_)
        if (s.data.pointerId == pointerId) return &s.data;
    return nullptr;
}

EventSystem::PointerState& EventSystem::State(int id, bool& created) {
    for (auto& s : pointers_)
        if (s.data.pointerId == id) {
            created = false;
            return s;
        }
    created = true;
    // Growing the vector can move the states, so references from earlier calls may no longer hold.
    pointers_.emplace_back();
    pointers_.back().data.pointerId = id;
    return pointers_.back();
}

void EventSystem::InputStep() {
    // Marks are cleared here and set again by each touch; the sweep at the end drops the states
    // left unmarked.
    for (auto& s : pointers_) s.seen = false;
    // A copy: handlers may feed input, which must not disturb this frame's list.
    touches_.assign(Input::touches().begin(), Input::touches().end());
    for (const Touch& t : touches_) {
        bool created = false;
        PointerState* s = &State(t.fingerId, created);
        s->seen = true;
        bool pressed = t.phase == TouchPhase::Began;
        bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A finger already down when this scene loaded only starts counting at its next press.
        if (created && !pressed) {
            // State has just made this entry. Removing it makes the finger count as new next frame
            // as well, so it stays ignored until a touch arrives in the Began phase.
            std::erase_if(pointers_, [&](const PointerState& p) { return p.data.pointerId == t.fingerId; });
            continue;
        }
        s->data.position = t.position;
        s->data.delta = pressed ? Vector2{} : t.deltaPosition;
        s->data.pointerCurrentRaycast = Raycast(t.position);
        int id = t.fingerId;
        ProcessPress(*s, pressed, released);
        // Handlers may have added pointers; find ours again.
        auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const PointerState& p) { return p.data.pointerId == id; });
        if (it == pointers_.end()) continue;
        if (!released) {
            ProcessMove(*it);
            ProcessDrag(*it);
        } else {
            pointers_.erase(it);
        }
    }
    // Fingers that vanished without lifting (input reset): forget them.
    std::erase_if(pointers_, [](const PointerState& p) { return !p.seen; });
}

void EventSystem::ProcessPress(PointerState& s, bool pressed, bool released) {
    PointerEventData& e = s.data;
    SceneObject* over = e.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        e.eligibleForClick = true;
        e.delta = {};
        e.dragging = false;
        e.useDragThreshold = true;
        e.pressPosition = e.position;
        e.pointerPressRaycast = e.pointerCurrentRaycast;
        // Hover is updated before the press, so OnPointerEnter arrives ahead of OnPointerDown.
        HandleEnterExit(s, over);
        SceneObject* press = ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        // An object that handles clicks but not presses must still be remembered, or the release
        // would have nothing to match.
        if (!press) press = HandlerFor<IPointerClickHandler>(over);
        float now = Time::unscaledTime();
        if (press && press == e.pointerPress.get() && now - e.clickTime < multiClickTime)
            ++e.clickCount;
        else
            e.clickCount = 1;
        e.clickTime = now;
        e.pointerPress = press;
        e.rawPointerPress = over;
        // Looked up apart from the press target: with a button inside a draggable list, the button
        // takes the press and the list becomes the drag target.
        e.pointerDrag = HandlerFor<IDragHandler>(over);
        if (SceneObject* d = e.pointerDrag.get())
            Execute<IInitializePotentialDragHandler>(d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    }
    if (released) {
        SceneObject* press = e.pointerPress.get();
        if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        // A click needs the object under the finger now to lead to the same handler that was
        // pressed. Sliding between two children of one button still clicks it; lifting over
        // another button clicks neither.
        SceneObject* clickTarget = HandlerFor<IPointerClickHandler>(e.pointerCurrentRaycast.gameObject.get());
        if (press && press == clickTarget && e.eligibleForClick)
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        e.eligibleForClick = false;
        e.pointerPress.reset();
        e.rawPointerPress.reset();
        // e.dragging stays true during OnEndDrag, while the press fields are already cleared.
        if (SceneObject* d = e.pointerDrag.get(); d && e.dragging)
            Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        e.dragging = false;
        e.pointerDrag.reset();
        // A lifted finger hovers nothing.
        HandleEnterExit(s, nullptr);
    }
}

void EventSystem::ProcessMove(PointerState& s) { HandleEnterExit(s, s.data.pointerCurrentRaycast.gameObject.get()); }

void EventSystem::ProcessDrag(PointerState& s) {
    PointerEventData& e = s.data;
    SceneObject* drag = e.pointerDrag.get();
    if (!drag || !e.IsPointerMoving()) return;
    if (!e.dragging) {
        float travelled = (e.pressPosition - e.position).sqrMagnitude();
        // Both sides are squared, which saves a root. With a threshold of 10, moving 6 across and
        // 8 up gives 36 + 64 = 100, which is not below 100, so the drag begins.
        if (e.useDragThreshold && travelled < pixelDragThreshold * pixelDragThreshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
    }
    // Read again because OnBeginDrag may have cleared the drag target.
    drag = e.pointerDrag.get();
    if (!drag) return;
    // A drag taken by another object ends the press: the pressed object gets its OnPointerUp now
    // and no click later. When one object is both pressed and dragged, the click stays possible.
    if (SceneObject* press = e.pointerPress.get(); press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress.reset();
        e.rawPointerPress.reset();
    }
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::HandleEnterExit(PointerState& s, SceneObject* target) {
    PointerEventData& e = s.data;
    SceneObject* old = e.pointerEnter.get();
    // With no old object to climb from, the recorded hovered list is the only guide to who still
    // needs an exit event.
    if (!target || !old) {
        // Leaving the UI (or entering it fresh): everything hovered before is left.
        auto hovered = std::move(s.hovered);
        // The list is moved out and emptied first, so handlers cannot disturb the loop below.
        s.hovered.clear();
        for (auto& h : hovered)
            if (SceneObject* o = h.get()) Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
        if (!target) {
            e.pointerEnter.reset();
            return;
        }
    }
    if (old == target) return;
    // Exit from the old object up to (not including) the first ancestor shared with the new one.
    SceneObject* common = nullptr;
    // Going from A to B, both under P, finds P: A is exited, B entered and P hears nothing. Going
    // from A to P itself exits A and enters nothing. Without an old object, common stays null and
    // the whole chain above the target is entered.
    for (SceneObject* a = old; a && !common; a = Parent(a))
        for (SceneObject* b = target; b; b = Parent(b))
            if (a == b) {
                common = a;
                break;
            }
    if (old) {
        for (SceneObject* o = old; o && o != common; o = Parent(o)) {
            Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
            std::erase_if(s.hovered, [o](const Ref<SceneObject>& r) { return r.get() == o || !r; });
        }
    }
    // Set between the two loops, so exit handlers still see the old object in pointerEnter and
    // enter handlers see the new one.
    e.pointerEnter = target;
    for (SceneObject* o = target; o && o != common; o = Parent(o)) {
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(e); });
        // Objects without an enter handler are recorded too, since they may have an exit handler.
        s.hovered.emplace_back(o);
    }
}

}  // namespace platform
