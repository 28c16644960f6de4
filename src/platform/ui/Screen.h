#pragma once

namespace platform {

// Size of the drawable area in pixels. The app sets it from the window (and on every resize);
// headless runs keep the reference size 1280x720.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Sizes below 1 px are raised to 1 so that scale factors stay finite.
    static void SetSize(int w, int h) {
        width_ = w < 1 ? 1 : w;
        height_ = h < 1 ? 1 : h;
    }
    static void Reset() { SetSize(1280, 720); }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
};

}  // namespace platform
