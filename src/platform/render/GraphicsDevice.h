#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class Camera;
class RenderTexture;

// What the model can ask of a live renderer. The renderer installs itself while a GL context
// exists; headless runs have none, and the calls that need one quietly do nothing.
class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;
    // Draws the camera's view now (into its target texture, else the screen).
    virtual void RenderCamera(Camera& camera) = 0;
    // Reads a render texture back as RGBA8, rows from the bottom up.
    virtual bool ReadPixels(const RenderTexture& rt, std::vector<uint8_t>& rgba) = 0;

    static GraphicsDevice* current() { return current_; }
    static void SetCurrent(GraphicsDevice* device) { current_ = device; }

private:
    static inline GraphicsDevice* current_ = nullptr;
};

}  // namespace platform
