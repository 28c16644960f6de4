#pragma once

#include <optional>
#include <string>

#include "platform/math/Vector2.h"

namespace platform {

class Scene;
class SceneObject;

// Finding UI by name and touching it from outside (the script runner, tests).
class UIQuery {
public:
    // The first object named `name` (in scene order) that takes touches: active, under a shown
    // canvas, with a drawn raycast-target graphic on it or below it. Null if there is none.
    static SceneObject* FindTouchableObject(Scene& scene, const std::string& name);
    // Its rect centre in screen pixels, origin bottom-left.
    static std::optional<Vector2> FindTouchable(Scene& scene, const std::string& name);
    // Feeds a finger down and up at `screen`: the next frame sees the press, the one after the
    // release, both through the event system like a real tap.
    static void Tap(Vector2 screen, int fingerId = 0);
    // Taps the centre of FindTouchable(name); false (and no input) when there is none.
    static bool TapNamed(Scene& scene, const std::string& name, int fingerId = 0);
    // What a touch at `screen` would hit first, or null.
    static SceneObject* HitTest(Scene& scene, Vector2 screen);
};

}  // namespace platform
