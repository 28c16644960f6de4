#pragma once

#include <vector>

#include "platform/input/Input.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"
#include "platform/ui/UIDrawOrder.h"

namespace platform {

class Scene;
class SceneObject;

// Turns this frame's touches into pointer events on the UI, in the input step (before Start
// and Update). Each finger hit-tests the drawn graphics that are raycast targets, topmost
// first, and its events go to the hit object or, bubbling, to its nearest ancestor with a live
// handler of that kind:
// - down (press) and, when the finger lifts, up to the pressed object and click if it lifts
//   over the object it pressed;
// - enter/exit to every object from the hit one up to the root as the finger comes and goes
//   (a lifted finger exits everything it was over);
// - initialise-potential-drag on press, begin-drag once the finger moves past
//   pixelDragThreshold (or at once when the handler cleared useDragThreshold), drag while it
//   moves, end-drag when it lifts. A drag taken by another object than the pressed one
//   releases the press (up, no click).
// Every finger has its own press, drag and hover targets.
class EventSystem final : public SceneSystem {
public:
    explicit EventSystem(Scene& scene) : scene_(scene) {}

    // The active scene's event system, or null.
    static EventSystem* current();

    void InputStep() override;
    int order() const override { return -100; }

    // Whether finger `pointerId` is over a UI graphic (as of this frame's input step).
    bool IsPointerOverGameObject(int pointerId) const;
    // Whether any finger is.
    bool IsPointerOverGameObject() const;
    // Graphics under a screen point (pixels, origin bottom-left), topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screen) const;
    // The topmost one (invalid result when nothing is hit).
    RaycastResult Raycast(Vector2 screen) const;
    // Event state of a finger that is down, or null.
    const PointerEventData* pointer(int pointerId) const;

    // Pixels a finger must travel before a drag begins; taps with a little jitter still click.
    float pixelDragThreshold = 10.0f;
    // Presses this close together (unscaled seconds) on the same object count up clickCount.
    float multiClickTime = 0.3f;

private:
    struct PointerState {
        PointerEventData data;
        std::vector<Ref<SceneObject>> hovered;
        bool seen = false;
    };
    PointerState& State(int id, bool& created);
    void ProcessPress(PointerState& s, bool pressed, bool released);
    void ProcessMove(PointerState& s);
    void ProcessDrag(PointerState& s);
    void HandleEnterExit(PointerState& s, SceneObject* target);

    Scene& scene_;
    std::vector<PointerState> pointers_;
    // Kept between frames so that a finger held down costs no allocation per frame.
    std::vector<Touch> touches_;
    mutable std::vector<UIDrawOrder::Item> items_;
};

}  // namespace platform
