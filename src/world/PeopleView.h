#pragma once

#include "platform/math/Vector3.h"

namespace platform {
class Scene;
class Transform;
}  // namespace platform

// Helpers the people and the police share.
namespace people {

// The camera people test their view against: the main camera, else "Main Camera", else
// "RifleCamera"; null without one.
platform::Transform* GameCamera(platform::Scene& scene);

// The view test: the camera's forward direction against the direction to the point is below
// `threshold` (a dot product of unit vectors).
float ViewDot(const platform::Transform& camera, const platform::Vector3& point);
bool OutOfView(const platform::Transform& camera, const platform::Vector3& point, float threshold);

}  // namespace people
