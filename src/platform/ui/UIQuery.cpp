/*
 * Resolves an object name to a screen point and feeds touches there through Input, while HitTest
 * goes the other way and asks the event system what lies under a point.
 */
#include "platform/ui/UIQuery.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
Graphic* TouchableGraphic(const SceneObject& o) {
    for (Graphic* g : o.GetComponentsInChildren<Graphic>())
        if (g->raycastTarget && g->isDrawn()) return g;
    return nullptr;
}
}  // namespace

SceneObject* UIQuery::FindTouchableObject(Scene& scene, const std::string& name) {
    // Names may repeat: a hidden or untouchable match is passed over and the search goes on.
    for (auto& o : scene.objects())
        if (o->name() == name && !o->destroyPending() && o->activeInHierarchy() && TouchableGraphic(*o)) return o.get();
    return nullptr;
}

std::optional<Vector2> UIQuery::FindTouchable(Scene& scene, const std::string& name) {
    SceneObject* o = FindTouchableObject(scene, name);
    if (!o) return std::nullopt;
    if (auto* rt = o->GetComponent<RectTransform>()) return rt->ScreenCenter();
    // Not null here: FindTouchableObject accepted the object only because it has such a graphic.
    if (RectTransform* rt = TouchableGraphic(*o)->rectTransform()) return rt->ScreenCenter();
    return std::nullopt;
}

void UIQuery::Tap(Vector2 screen, int fingerId) {
    Input::FeedTouchDown(fingerId, screen);
    Input::FeedTouchUp(fingerId);
}

// The tap carries only a position, so true means that input was fed, not that the named object
// received it.
bool UIQuery::TapNamed(Scene& scene, const std::string& name, int fingerId) {
    auto at = FindTouchable(scene, name);
    if (!at) return false;
    Tap(*at, fingerId);
    return true;
}

SceneObject* UIQuery::HitTest(Scene& scene, Vector2 screen) {
    return scene.System<EventSystem>().Raycast(screen).gameObject.get();
}

}  // namespace platform
