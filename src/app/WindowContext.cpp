/*
 * Wraps one SDL window and its OpenGL context, from creation through drawing to parking at
 * destruction. The static environment helpers belong before Open, because SDL picks its video
 * driver when Open starts the video subsystem. Open then sets attributes, creates window and
 * context, and checks what the driver really delivered. A failed Open leaves the window pointer
 * null, and that pointer doubles as the open flag that MakeCurrent, Swap and the setters test
 * before touching SDL.
 */
#include "app/WindowContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace app {

struct WindowContext::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Owners are held as void so that no renderer type has to be known here; each shared_ptr still
    // carries its own deleter.
    std::vector<std::shared_ptr<void>> keepAlive;
    bool fullscreen = false;
    GlApi api = GlApi::Core;
};

WindowContext::WindowContext() : impl_(std::make_unique<Impl>()) {}

WindowContext::~WindowContext() {
    // An object that never opened has no GL state to park, so its Impl is freed in the normal way.
    if (!impl_->window) return;
    // Neither the context nor what was drawn with it is freed: Mesa does not return every
    // allocation when GL objects or contexts are deleted, and the sanitizer builds then fail
    // on those leaks. The window is hidden and everything is parked until the process exits.
    SDL_HideWindow(impl_->window);
    // The vector is allocated and never deleted, so no static destructor releases the parked
    // contexts at exit, while the pointer keeps them reachable.
    static auto* parked = new std::vector<std::shared_ptr<Impl>>;
    parked->push_back(std::shared_ptr<Impl>(impl_.release()));
}

// An explicit offscreen driver wins over the display variables: DISPLAY=:0 with
// SDL_VIDEODRIVER=offscreen gives false. A variable that is set but empty counts as absent.
bool WindowContext::HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "offscreen") return false;
    return (x && *x) || (w && *w);
}

// The result tells whether offscreen is in effect, so it is also true when the environment had
// already chosen it. Another preset driver is left alone and gives false.
bool WindowContext::UseOffscreenDriverIfHeadless() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return std::string(driver) == "offscreen";
    if (HasDisplay()) return false;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return true;
}

bool WindowContext::FallBackToOffscreen() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "offscreen") return false;
    // The driver is fixed while the video subsystem runs, so it is stopped before the new choice
    // can count.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return true;
}

bool WindowContext::Open(const Options& o, std::string* error) {
    // Opening twice is harmless: the existing window stays and the new options are ignored.
    if (impl_->window) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    const bool es = o.api == GlApi::Es;
    // Before the window: SDL loads the matching GL library (libGLESv2 for ES) when it makes it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    impl_->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                     flags);
    if (!impl_->window) {
        if (error) *error = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        if (error)
            *error = es ? std::string("OpenGL ES 3.0 context: ") + SDL_GetError() +
                              " (the driver offers no OpenGL ES 3.0 here; is libgles2 installed? --gl core draws "
                              "with desktop OpenGL)"
                        : std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        // Undoing the window keeps isOpen false and lets a later Open start afresh.
        SDL_DestroyWindow(impl_->window);
        impl_->window = nullptr;
        return false;
    }
    // epoxy answers for the current context, so this has to precede the version checks.
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    // Mesa may hand out a newer context than asked for: at least 3.3 with the core bit, or
    // at least ES 3.0 (the profile query is desktop-only).
    int version = epoxy_gl_version();
    // epoxy reports 10 * major + minor: ES 3.2 gives 32 and passes the ES test, while desktop 4.6
    // gives 46 and passes only with the core bit set.
    bool fits = false;
    if (es) {
        fits = !epoxy_is_desktop_gl() && version >= 30;
    } else if (epoxy_is_desktop_gl()) {
        GLint mask = 0;
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
        fits = version >= 33 && (mask & GL_CONTEXT_CORE_PROFILE_BIT);
    }
    if (!fits) {
        // Describe queries the live context, so the message is built before the context is
        // deleted.
        if (error) *error = std::string("the OpenGL context is not ") + (es ? "ES 3.0" : "3.3 core") + " (got " + Describe() + ")";
        SDL_GL_DeleteContext(impl_->context);
        SDL_DestroyWindow(impl_->window);
        impl_->context = nullptr;
        impl_->window = nullptr;
        return false;
    }
    impl_->api = o.api;
    return true;
}

void WindowContext::KeepAlive(std::shared_ptr<void> owner) { impl_->keepAlive.push_back(std::move(owner)); }

bool WindowContext::isOpen() const { return impl_->window != nullptr; }

void WindowContext::MakeCurrent() {
    if (impl_->window) SDL_GL_MakeCurrent(impl_->window, impl_->context);
}

void WindowContext::Swap() {
    if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

void WindowContext::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &width, &height);
}

uint32_t WindowContext::windowId() const { return impl_->window ? SDL_GetWindowID(impl_->window) : 0; }

void WindowContext::SetSwapInterval(int count) {
    if (!impl_->window) return;
    // Negative counts become 0, so SDL's -1 for adaptive sync is not passed on.
    if (count <= 0) {
        SDL_GL_SetSwapInterval(0);
    } else if (SDL_GL_SetSwapInterval(count) != 0) {  // EGL and GLX usually take 2 as well
        SDL_GL_SetSwapInterval(1);
    }
}

void WindowContext::SetFullscreen(bool on) {
    if (!impl_->window) return;
    SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    impl_->fullscreen = on;
}

bool WindowContext::fullscreen() const { return impl_->fullscreen; }

GlApi WindowContext::api() const { return impl_->api; }

// Needs a current context. A string the driver does not return shows as "?".
std::string WindowContext::Describe() const {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // ES contexts name themselves ("OpenGL ES 3.2 Mesa ..."); desktop ones give the number only.
    const std::string version = v ? v : "?";
    return (version.starts_with("OpenGL") ? "" : "OpenGL ") + version + " on " + (r ? r : "?");
}

}  // namespace app
