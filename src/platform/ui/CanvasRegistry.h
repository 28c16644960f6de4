#pragma once

#include <vector>

#include "platform/scene/SceneSystem.h"

namespace platform {

class Canvas;
class Scene;

// The live canvases of a scene, so that drawing and hit testing need not search the scene.
class CanvasRegistry final : public SceneSystem {
public:
    explicit CanvasRegistry(Scene& scene) : scene_(scene) {}

    void Add(Canvas* c);
    void Remove(Canvas* c);
    // Live canvases, in the order they were enabled.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    Scene& scene() const { return scene_; }

private:
    Scene& scene_;
    std::vector<Canvas*> canvases_;
};

}  // namespace platform
