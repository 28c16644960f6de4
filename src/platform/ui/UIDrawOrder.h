#pragma once

#include <vector>

namespace platform {

class Canvas;
class Graphic;
class Scene;

// The order canvases draw their graphics in, which is also the touch order reversed:
// by canvas sorting order, then by hierarchy order (depth first, children after their parent,
// later siblings later). Only graphics that are drawn are listed: live, under shown canvases.
class UIDrawOrder {
public:
    struct Item {
        Graphic* graphic;
        Canvas* canvas;    // nearest canvas above the graphic
        int sortingOrder;  // the order it draws in
        int depth;         // hierarchy position over all canvases
    };

    // Back to front. Pointers are valid until the scene changes.
    static std::vector<Item> Collect(Scene& scene);
    // The same into `out` (cleared first). Reuses its capacity and scratch of its own, so a
    // frame that draws the same UI as the last allocates nothing.
    static void Collect(Scene& scene, std::vector<Item>& out);
};

}  // namespace platform
