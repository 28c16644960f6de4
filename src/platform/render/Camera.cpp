/*
 * Converts between world, viewport and screen space for one view, and keeps enabled cameras
 * registered with the scene's RenderWorld. World points go through the view matrix and then the
 * projection to viewport coordinates in 0 to 1; screen methods add or remove the rect's pixel
 * offset around that step. The way back goes through ViewportPointToRay, which rebuilds the ray
 * from the field of view or orthographic size instead of inverting the matrices, so both
 * directions must keep using the same aspect and angle limits.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Screen.h"

namespace platform {

int Camera::pixelWidth() const {
    // Rounded to whole pixels and at least 1, so aspect() and the screen conversions never divide
    // by zero. A 1280 pixel target with rect.width 0.25 gives 320.
    int w = targetTexture ? targetTexture->width() : Screen::width();
    return std::max(1, static_cast<int>(std::lround(w * rect.width)));
}
int Camera::pixelHeight() const {
    int h = targetTexture ? targetTexture->height() : Screen::height();
    return std::max(1, static_cast<int>(std::lround(h * rect.height)));
}
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Scale of the camera object does not distort the view.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    float n = std::max(nearClipPlane, 0.001f);
    // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives far 0.31.
    float f = std::max(farClipPlane, n + 0.01f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 1.0f, 179.0f), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 c = worldToCameraMatrix().MultiplyPoint3x4(world);
    Matrix4x4 p = projectionMatrix();
    float x = p(0, 0) * c.x + p(0, 1) * c.y + p(0, 2) * c.z + p(0, 3);
    float y = p(1, 0) * c.x + p(1, 1) * c.y + p(1, 2) * c.z + p(1, 3);
    float w = p(3, 0) * c.x + p(3, 1) * c.y + p(3, 2) * c.z + p(3, 3);
    // Keeps the divide finite for a point level with the eye while preserving the sign of w.
    if (std::fabs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
    // z is the distance along the view axis, not projected depth; negative means behind the
    // camera, where x and y are still filled in.
    return {(x / w) * 0.5f + 0.5f, (y / w) * 0.5f + 0.5f, c.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    float ox = rect.x * (targetTexture ? targetTexture->width() : Screen::width());
    float oy = rect.y * (targetTexture ? targetTexture->height() : Screen::height());
    return {ox + v.x * pixelWidth(), oy + v.y * pixelHeight(), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    // The point v.z metres in front of the camera, on the ray through the viewport point.
    Ray r = ViewportPointToRay(v);
    const Vector3 fwd = transform().forward();
    const float near = nearClipPlane;
    if (orthographic) return r.origin + fwd * (v.z - near);
    float along = Vector3::Dot(r.direction, fwd);
    Vector3 eye = transform().position();
    // v.z is measured along the view axis, so it is stretched to a length along the slanted ray:
    // depth 10 with along 0.8 goes 12.5 along it.
    return eye + r.direction * (along > 1e-6f ? v.z / along : v.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    float ox = rect.x * (targetTexture ? targetTexture->width() : Screen::width());
    float oy = rect.y * (targetTexture ? targetTexture->height() : Screen::height());
    // With rect.x and rect.width both 0.5 on a 1280 pixel screen, pixel 960 becomes (960 - 640) /
    // 640 = 0.5.
    return ViewportToWorldPoint({(s.x - ox) / pixelWidth(), (s.y - oy) / pixelHeight(), s.z});
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    const Transform& t = transform();
    float ndcX = v.x * 2 - 1, ndcY = v.y * 2 - 1;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        Vector3 o = t.position() + t.right() * (ndcX * w) + t.up() * (ndcY * h) + t.forward() * nearClipPlane;
        return Ray(o, t.forward());
    }
    float tanHalf = std::tan(Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad * 0.5f);
    // Local z stays 1, so scaling by nearClipPlane below lands exactly on the near plane, even at
    // the corners.
    Vector3 local(ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f);
    Vector3 dir = t.rotation() * local;
    // Starts on the near plane, as picking rays do.
    return Ray(t.position() + dir * nearClipPlane, dir);
}

Ray Camera::ScreenPointToRay(const Vector3& s) const {
    float ox = rect.x * (targetTexture ? targetTexture->width() : Screen::width());
    float oy = rect.y * (targetTexture ? targetTexture->height() : Screen::height());
    return ViewportPointToRay({(s.x - ox) / pixelWidth(), (s.y - oy) / pixelHeight(), 0});
}

void Camera::Render() {
    if (GraphicsDevice* d = GraphicsDevice::current()) d->RenderCamera(*this);
}

Camera* Camera::main() {
    Scene* s = SceneManager::GetActiveScene();
    RenderWorld* w = s ? s->FindSystem<RenderWorld>() : nullptr;
    if (!w) return nullptr;
    for (Camera* c : w->cameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    Scene* s = SceneManager::GetActiveScene();
    RenderWorld* w = s ? s->FindSystem<RenderWorld>() : nullptr;
    return w ? w->cameras() : std::vector<Camera*>{};
}

void Camera::OnEnable() { scene().System<RenderWorld>().Add(this); }
void Camera::OnDisable() {
    // RenderWorld holds plain pointers, so a camera left registered after its destruction would
    // dangle in main() and allCameras().
    if (auto* w = scene().FindSystem<RenderWorld>()) w->Remove(this);
}

}  // namespace platform
