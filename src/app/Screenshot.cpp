/*
 * Draws a scene into RGBA pixels and saves them as a PNG. RenderSceneToPng takes the active scene,
 * has RenderSceneToPixels draw it and passes the bytes to WritePng. Drawing uses the renderer
 * given to SetWindowRenderer or, when there is none, a hidden-window one that OffscreenRenderer
 * builds on first use and keeps for each GL API. Failures come back as false or null, with a
 * message when `error` is given.
 */
#include "app/Screenshot.h"

#include <memory>

#include "app/WindowContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "render/SceneRenderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb/stb_image_write.h>

namespace app {

namespace {
// Either empty, or holding both a context and a renderer, or holding only a failure text.
// OffscreenRenderer relies on this: a renderer that is set implies a context to make current.
struct Offscreen {
    std::unique_ptr<WindowContext> context;
    std::shared_ptr<platform::SceneRenderer> renderer;
    std::string failure;  // remembered, so a machine without GL is told once and not retried
};
// One per GL (desktop core, ES), so that a process can draw the same scene on both.
// Never destroyed: unloading the GL driver during exit would only race the leak checker and
// other static destructors; ShutdownOffscreenRenderer frees it when a caller wants that.
Offscreen& Shared(GlApi api) {
    static auto* slots = new Offscreen[2];
    return slots[api == GlApi::Es ? 1 : 0];
}
// Borrowed, not owned. Whoever sets it must pass null before that renderer dies, because
// RenderSceneToPixels prefers it whenever it is set.
platform::SceneRenderer* windowRenderer = nullptr;
}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
    // Four bytes per pixel, so 2x2 needs exactly 16. The cast comes first so that the product is
    // worked out in size_t and not in int.
    if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        if (error) *error = path + ": no picture to write (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = path + ": cannot write the PNG (does the folder exist and is it writable?)";
        return false;
    }
    return true;
}

platform::SceneRenderer* OffscreenRenderer(std::string* error) {
    const GlApi api = SelectedGlApi();
    Offscreen& o = Shared(api);
    if (o.renderer) {
        // Another context or device may have become current since the last call, so both are set
        // again before the renderer is reused.
        o.context->MakeCurrent();
        platform::GraphicsDevice::SetCurrent(o.renderer.get());
        return o.renderer.get();
    }
    if (!o.failure.empty()) {
        if (error) *error = o.failure;
        return nullptr;
    }
    WindowContext::UseOffscreenDriverIfHeadless();
    auto ctx = std::make_unique<WindowContext>();
    WindowContext::Options opt;
    opt.title = "Bayside (offscreen)";
    // The window can stay tiny because the picture's size goes to RenderToPixels separately.
    opt.width = 64;
    opt.height = 64;
    opt.visible = false;
    opt.resizable = false;
    opt.api = api;
    std::string why;
    bool opened = ctx->Open(opt, &why);
    // A display that is named but does not answer (a stale DISPLAY): draw offscreen instead.
    if (!opened && WindowContext::FallBackToOffscreen()) {
        // The retry starts from a fresh context object, not the one whose Open failed. If this
        // fails too, the text remembered below stops later calls from trying again.
        ctx = std::make_unique<WindowContext>();
        opened = ctx->Open(opt, &why);
    }
    if (!opened) {
        o.failure = "no OpenGL context for rendering: " + why;
        if (error) *error = o.failure;
        return nullptr;
    }
    // Declared after `ctx`, so if Initialize fails the renderer is destroyed before the context it
    // was made in.
    auto r = std::make_shared<platform::SceneRenderer>();
    if (!r->Initialize(&why)) {
        o.failure = "renderer: " + why;
        if (error) *error = o.failure;
        return nullptr;
    }
    // Stored only once both have succeeded, so a failed attempt leaves nothing but its message in
    // the slot.
    o.context = std::move(ctx);
    o.renderer = std::move(r);
    return o.renderer.get();
}

void SetWindowRenderer(platform::SceneRenderer* renderer) { windowRenderer = renderer; }

void ShutdownOffscreenRenderer() {
    for (GlApi api : {GlApi::Core, GlApi::Es}) {
        Offscreen& o = Shared(api);
        // The current device would otherwise be left pointing at a renderer this function is
        // giving up.
        if (o.renderer && platform::GraphicsDevice::current() == o.renderer.get())
            platform::GraphicsDevice::SetCurrent(nullptr);
        if (o.context && o.renderer) o.context->KeepAlive(o.renderer);
        o.renderer.reset();
        o.context.reset();
        // Forgetting the failure lets the next OffscreenRenderer call try again.
        o.failure.clear();
    }
}

bool RenderSceneToPixels(platform::Scene& scene, int width, int height, std::vector<uint8_t>& rgba,
                         std::string* error) {
    // Checked before a renderer is looked for, so a bad size does not open a context. At the upper
    // limit, 16384x16384, the pixels take 1 GiB.
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        if (error) *error = "picture size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return false;
    }
    // When this gives null, OffscreenRenderer has already filled in `error`.
    platform::SceneRenderer* r = windowRenderer ? windowRenderer : OffscreenRenderer(error);
    if (!r) return false;
    if (!r->RenderToPixels(scene, width, height, rgba)) {
        if (error) *error = "rendering the scene at " + std::to_string(width) + "x" + std::to_string(height) + " failed";
        return false;
    }
    return true;
}

bool RenderSceneToPng(const std::string& path, int width, int height, std::string* error) {
    platform::Scene* scene = platform::SceneManager::GetActiveScene();
    if (!scene) {
        if (error) *error = path + ": no active scene to draw";
        return false;
    }
    std::vector<uint8_t> rgba;
    if (!RenderSceneToPixels(*scene, width, height, rgba, error)) return false;
    return WritePng(path, width, height, rgba, error);
}

}  // namespace app
