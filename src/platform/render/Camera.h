#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"

namespace platform {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view of the scene. Enabled cameras draw every frame in order of depth (lowest first); one
// with a target texture draws into it instead of the screen. The view looks down the object's
// +z. Screen points are pixels with the origin at the lower left; their z is the distance in
// front of the camera (metres).
class Camera : public Component {
public:
    // Part of the target (or screen) the camera draws into, each in [0, 1].
    struct ViewportRect {
        float x = 0, y = 0, width = 1, height = 1;
    };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, metres
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t cullingMask = LayerMask::Everything;
    // Per layer: objects farther than this are not drawn; 0 means the far plane.
    std::array<float, 32> layerCullDistances{};
    std::shared_ptr<RenderTexture> targetTexture;
    ViewportRect rect;

    // Size of what the camera draws into (target texture, else Screen), in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Left-handed camera space: x right, y up, z forward. The renderer turns this into its own
    // handedness inside the projection, nowhere else.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3(screen.x, screen.y, 0)); }
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // Draws this camera now, whether enabled or not (a minimap refreshed on a timer). Does
    // nothing without a graphics device.
    void Render();

    // First enabled camera tagged "MainCamera" in the active scene, or null.
    static Camera* main();
    // Enabled cameras of the active scene.
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
