/*
 * Finds the camera to test against and measures how far a point lies off its forward direction;
 * only the angle counts, so walls in between make no difference.
 */
#include "world/PeopleView.h"

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace people {

platform::Transform* GameCamera(platform::Scene& scene) {
    if (platform::Camera* main = platform::Camera::main()) return &main->transform();
    if (platform::SceneObject* o = scene.Find("Main Camera")) return &o->transform();
    if (platform::SceneObject* o = scene.Find("RifleCamera")) return &o->transform();
    return nullptr;
}

float ViewDot(const platform::Transform& camera, const platform::Vector3& point) {
    platform::Vector3 to = point - camera.position();
    // A point at the camera itself counts as straight ahead.
    if (to.sqrMagnitude() < 1e-8f) return 1;
    return platform::Vector3::Dot(camera.forward(), to.normalized());
}

// A threshold of 0.3 puts points more than about 73 degrees off the forward direction out of view,
// 0.1 about 84 degrees.
bool OutOfView(const platform::Transform& camera, const platform::Vector3& point, float threshold) {
    return ViewDot(camera, point) < threshold;
}

}  // namespace people
