#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class SceneRenderer;
class Scene;
}

namespace app {

// Writes RGBA8 pixels (rows from the top) as a PNG; false with a message naming the file.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopDown,
              std::string* error);

// Renders the active scene offscreen at width x height and writes it as a PNG. The first call
// makes a hidden window with a GL context (SDL's offscreen driver when there is no display);
// a running window's renderer is used instead when there is one.
bool RenderSceneToPng(const std::string& path, int width, int height, std::string* error);

// Renders a scene into pixels (rows from the top) through the same renderer.
bool RenderSceneToPixels(platform::Scene& scene, int width, int height, std::vector<uint8_t>& rgbaTopDown,
                         std::string* error);

// The renderer RenderSceneToPng uses, made on first use for the selected GL (SelectGlApi),
// one for each; null (with `error`) when no such context can be had.
platform::SceneRenderer* OffscreenRenderer(std::string* error);

// The window registers its own renderer here while it runs (null when it closes).
void SetWindowRenderer(platform::SceneRenderer* renderer);

// Lets go of the offscreen context and renderer (end of a headless run); the next use makes
// new ones. The GL side is parked until exit, see WindowContext.
void ShutdownOffscreenRenderer();

}  // namespace app
