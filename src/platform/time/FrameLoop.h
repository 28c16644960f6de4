#pragma once

#include <functional>

namespace platform {

// Runs one frame in the engine's order:
// scene load -> input -> Start -> fixed steps (FixedUpdate, physics, callbacks) -> Update
// -> animation pass -> LateUpdate -> end-of-frame destruction -> render.
class FrameLoop {
public:
    std::function<void()> onInput;   // feed touches and keys for this frame
    std::function<void()> onRender;  // draw the frame
    std::function<void()> onFrameEnd;

    // unscaledDt: real seconds since the previous frame (fixed in headless runs).
    void Tick(float unscaledDt);
};

}  // namespace platform
