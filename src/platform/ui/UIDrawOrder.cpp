#include "platform/ui/UIDrawOrder.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/Graphic.h"

namespace platform {

namespace {
// Sibling indices from the scene root down to `o`: hierarchy order is the order of these paths.
std::vector<int> HierarchyPath(const SceneObject& o) {
    std::vector<int> path;
    const Transform* t = &o.transform();
    for (; t->parent(); t = t->parent()) path.push_back(t->GetSiblingIndex());
    path.push_back(o.scene().RootIndexOf(t->gameObject()));
    std::reverse(path.begin(), path.end());
    return path;
}

void Walk(SceneObject& o, Canvas* canvas, int sorting, std::vector<UIDrawOrder::Item>& out, int& depth) {
    if (Canvas* c = o.GetComponent<Canvas>()) {
        if (!c->enabled()) return;
        if (c->overrideSorting || c->isRootCanvas()) sorting = c->sortingOrder;
        canvas = c;
    }
    for (Graphic* g : o.GetComponents<Graphic>())
        if (g->isLive()) out.push_back({g, canvas, sorting, depth++});
    for (Transform* child : o.transform().children())
        if (child->gameObject().activeSelf()) Walk(child->gameObject(), canvas, sorting, out, depth);
}
}  // namespace

std::vector<UIDrawOrder::Item> UIDrawOrder::Collect(Scene& scene) {
    std::vector<Item> out;
    auto* registry = scene.FindSystem<CanvasRegistry>();
    if (!registry) return out;
    std::vector<std::pair<std::vector<int>, Canvas*>> roots;
    for (Canvas* c : registry->canvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.emplace_back(HierarchyPath(c->gameObject()), c);
    std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int depth = 0;
    for (auto& [path, c] : roots) Walk(c->gameObject(), c, c->sortingOrder, out, depth);
    std::stable_sort(out.begin(), out.end(), [](const Item& a, const Item& b) { return a.sortingOrder < b.sortingOrder; });
    return out;
}

}  // namespace platform
