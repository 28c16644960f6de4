#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace app {

// The game in a desktop window: SDL events in, one engine frame per loop, the renderer out.
// RunWindow (AppOptions.h) makes one and runs it.
//
// Window keys (also fed to the game as ordinary keys): F11 toggles fullscreen, F3 the
// frame-timing overlay. Everything else goes through the InputMapping.
class Window {
public:
    explicit Window(const AppOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window, the renderer and the sound device; false with a message otherwise.
    bool Open(std::string* error);
    // Plays until the window closes or the game quits; returns the exit status.
    int Run();

    // The message printed when there is no display to open a window on.
    static std::string NoDisplayMessage();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
