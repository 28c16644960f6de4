#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/GraphicsDevice.h"
#include "render/RenderStats.h"

namespace platform {

class Scene;
class Camera;

// Draws a scene with OpenGL 3.3 core or OpenGL ES 3.0, whichever context is current: every
// enabled camera (those with a target texture first, then the screen cameras by depth), each
// with sky or clear colour, the sun's shadow map, lit meshes, character rigs and particles;
// then every shown canvas. Needs a current GL context on the calling thread for its whole
// life. While it lives it is the model's GraphicsDevice, so Camera::Render and
// Texture2D::ReadPixels work.
class SceneRenderer final : public GraphicsDevice {
public:
    SceneRenderer();
    ~SceneRenderer() override;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the programs and makes the fixed resources; false with a reason when the
    // context is missing or older than 3.3 core (ES: older than 3.0).
    bool Initialize(std::string* error);
    bool initialized() const;

    // One frame into framebuffer `framebuffer` (0: the window) of width x height pixels.
    void RenderFrame(Scene& scene, int width, int height, unsigned framebuffer = 0);
    // A frame into an offscreen target of its own, waiting until the GPU has finished it.
    bool RenderOffscreen(Scene& scene, int width, int height);
    // The same, read back as RGBA8 rows from the top.
    bool RenderToPixels(Scene& scene, int width, int height, std::vector<uint8_t>& rgbaTopDown);
    // Reads the bound framebuffer's width x height pixels, rows from the top.
    void ReadFramebuffer(int width, int height, std::vector<uint8_t>& rgbaTopDown) const;

    // On: pieces sharing a mesh and a material go out in one instanced draw. Off: one draw
    // per renderer piece (for comparison).
    void SetMaterialBatching(bool on);
    bool materialBatching() const;
    // The driver rasterises on the CPU: anisotropic filtering is replaced by a finer mip pick.
    bool softwareRasterizer() const;
    // The context is OpenGL ES (3.0 or newer) rather than desktop GL.
    bool openGlEs() const;
    // GL_VERSION on GL_RENDERER of the context it was set up on.
    const std::string& contextDescription() const;
    // Lines drawn over the top-left corner of every frame until cleared (frame timing).
    void SetOverlayText(std::string text);

    const RenderStats& stats() const;

    void RenderCamera(Camera& camera) override;
    bool ReadPixels(const RenderTexture& rt, std::vector<uint8_t>& rgba) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
