#include "platform/ui/UIDrawOrder.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/Graphic.h"

namespace platform {

namespace {
// Sibling indices from the scene root down to `o`: hierarchy order is the order of these paths.
void HierarchyPath(const SceneObject& o, std::vector<int>& path) {
    path.clear();
    const Transform* t = &o.transform();
    for (; t->parent(); t = t->parent()) path.push_back(t->GetSiblingIndex());
    path.push_back(o.scene().RootIndexOf(t->gameObject()));
    std::reverse(path.begin(), path.end());
}

void Walk(SceneObject& o, Canvas* canvas, int sorting, std::vector<UIDrawOrder::Item>& out, int& depth) {
    if (Canvas* c = o.GetComponent<Canvas>()) {
        if (!c->enabled()) return;
        if (c->overrideSorting || c->isRootCanvas()) sorting = c->sortingOrder;
        canvas = c;
    }
    o.ForEachComponent<Graphic>([&](Graphic* g) {
        if (g->isLive()) out.push_back({g, canvas, sorting, depth++});
    });
    for (Transform* child : o.transform().children())
        if (child->gameObject().activeSelf()) Walk(child->gameObject(), canvas, sorting, out, depth);
}

struct Root {
    std::vector<int> path;
    Canvas* canvas = nullptr;
};
}  // namespace

std::vector<UIDrawOrder::Item> UIDrawOrder::Collect(Scene& scene) {
    std::vector<Item> out;
    Collect(scene, out);
    return out;
}

void UIDrawOrder::Collect(Scene& scene, std::vector<Item>& out) {
    out.clear();
    auto* registry = scene.FindSystem<CanvasRegistry>();
    if (!registry) return;
    // Kept between calls: the paths' buffers are reused (one thread draws and handles touches).
    static std::vector<Root> roots;
    size_t n = 0;
    for (Canvas* c : registry->canvases()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        if (n == roots.size()) roots.emplace_back();
        HierarchyPath(c->gameObject(), roots[n].path);
        roots[n].canvas = c;
        ++n;
    }
    std::sort(roots.begin(), roots.begin() + static_cast<std::ptrdiff_t>(n),
              [](const Root& a, const Root& b) { return a.path < b.path; });
    int depth = 0;
    for (size_t i = 0; i < n; ++i)
        Walk(roots[i].canvas->gameObject(), roots[i].canvas, roots[i].canvas->sortingOrder, out, depth);
    // Depth is unique and rises in hierarchy order, so this is the stable sort by sorting
    // order without the stable sort's buffer.
    std::sort(out.begin(), out.end(), [](const Item& a, const Item& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.depth < b.depth;
    });
}

}  // namespace platform
