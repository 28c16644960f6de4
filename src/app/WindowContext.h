#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/GlApi.h"

namespace app {

// An SDL window with an OpenGL 3.3 core (or OpenGL ES 3.0) context current on the calling
// thread. With no display (no DISPLAY or WAYLAND_DISPLAY) SDL's offscreen driver is chosen,
// which gives a working context and framebuffer without any screen (EGL underneath, which
// offers ES as well as desktop GL).
class WindowContext {
public:
    struct Options {
        std::string title = "Bayside";
        int width = 1280;
        int height = 720;
        bool visible = true;
        bool resizable = true;
        GlApi api = SelectedGlApi();
    };

    WindowContext();
    ~WindowContext();
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    bool Open(const Options& options, std::string* error);
    bool isOpen() const;
    void MakeCurrent();
    void Swap();
    // Pixels of the drawable (differs from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    uint32_t windowId() const;
    // 0 no waiting for the display, 1 every refresh, 2 every other (1 where the driver
    // refuses 2).
    void SetSwapInterval(int count);
    void SetFullscreen(bool on);
    bool fullscreen() const;
    // Keeps `owner` (a renderer holding GL objects of this context) alive as long as the
    // context itself, which outlives this object: see the destructor.
    void KeepAlive(std::shared_ptr<void> owner);
    // OpenGL version and renderer strings, for the log.
    std::string Describe() const;
    GlApi api() const;

    // Whether a real display is reachable, judging by the environment.
    static bool HasDisplay();
    // Selects SDL's offscreen video driver unless one is already chosen; true when it did.
    static bool UseOffscreenDriverIfHeadless();
    // After a failed Open on a display that does not answer: shuts SDL's video down and selects
    // the offscreen driver, so that the next Open draws without a display. False when it was
    // already offscreen.
    static bool FallBackToOffscreen();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
