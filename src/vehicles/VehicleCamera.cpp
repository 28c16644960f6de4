/*
 * Keeps the camera behind and above a target, and widens its view angle with the target's speed.
 * LateUpdate first checks for a changed target, whose body length is then measured once, and
 * places the camera from a damped yaw and height. The `placed_` flag separates the first
 * placement, which jumps straight to the goal, from the later ones, which ease towards it.
 */
#include "vehicles/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "vehicles/MotorScript.h"
#include "vehicles/VehicleController.h"

using platform::Mathf;
using platform::Quaternion;
using platform::Vector3;

void VehicleCamera::OnChangeCam(int mode) {
    if (!MotorCamera) return;
    if (mode > 2) mode = 0;
    if (mode < 0) return;
    const float distances[] = {2.0f, 2.3f, 2.6f}, heights[] = {0.65f, 0.7f, 0.75f};
    distance = distances[mode];
    height = heights[mode];
    heightOffset = 0.05f;
}

void VehicleCamera::LookUpTarget() {
    // `seen_` marks the target that the cached values belong to; a new one drops the old
    // controller and makes the next LateUpdate jump instead of swinging over from the old car.
    if (playerCar == seen_) return;
    seen_ = playerCar;
    controller_.reset();
    MotorPlayer = playerCar && playerCar->gameObject().GetComponent<MotorScript>() != nullptr;
    rearReach_ = RearReach();
    placed_ = false;
}

float VehicleCamera::RearReach() const {
    if (!playerCar) return 0;
    float reach = 0;
    for (auto* f : playerCar->gameObject().GetComponentsInChildren<platform::MeshFilter>()) {
        if (!f->sharedMesh) continue;
        const auto& b = f->sharedMesh->bounds();
        for (int i = 0; i < 8; ++i) {
            Vector3 corner = b.center + Vector3((i & 1) ? b.extents.x : -b.extents.x, (i & 2) ? b.extents.y : -b.extents.y,
                                                (i & 4) ? b.extents.z : -b.extents.z);
            // Each corner of a mesh's box goes through world space into the target's space, where
            // negative z is behind. A corner at z = -2.1 gives a reach of 2.1, and a `distance` of
            // 4 then puts the camera 6.1 behind the centre.
            Vector3 local = playerCar->InverseTransformPoint(f->transform().TransformPoint(corner));
            reach = std::max(reach, -local.z);
        }
    }
    return std::min(reach, 5.0f);  // a stray far child must not fling the camera away
}

void VehicleCamera::Start() {
    camera_ = GetComponent<platform::Camera>();
    seen_.reset();
    LookUpTarget();
}

void VehicleCamera::OnEnable() {
    // Forgetting the target gets past the early return in LookUpTarget, so the same car is
    // measured and placed afresh.
    seen_.reset();
    LookUpTarget();
}

float VehicleCamera::SpeedValue() {
    if (!playerCar) return 0;
    if (MotorCamera) {
        if (auto* m = playerCar->gameObject().GetComponent<MotorScript>()) return m->Velocity;
        return 0;
    }
    if (!controller_) controller_ = playerCar->gameObject().GetComponentInChildren<VehicleController>(true);
    return controller_ ? controller_->speed : 0;
}

void VehicleCamera::Snap() {
    if (!playerCar) return;
    yaw_ = playerCar->eulerAngles().y;
    camHeight_ = playerCar->position().y + targetCenter + heightOffset + height;
    placed_ = true;
    // With yaw and height already at their goals, the damping in LateUpdate has no gap left to
    // close.
    LateUpdate();
}

void VehicleCamera::LateUpdate() {
    LookUpTarget();
    if (!playerCar) return;
    float dt = platform::Time::deltaTime();
    Vector3 center = playerCar->position() + Vector3(0, targetCenter, 0);
    float wantedYaw = playerCar->eulerAngles().y;
    float wantedHeight = center.y + heightOffset + height;
    if (!placed_) {
        yaw_ = wantedYaw;
        camHeight_ = wantedHeight;
        placed_ = true;
    }
    yaw_ = Mathf::LerpAngle(yaw_, wantedYaw, rotationDamping * dt);
    camHeight_ = Mathf::Lerp(camHeight_, wantedHeight, heightDamping * dt);
    Vector3 back = Quaternion::Euler(0, yaw_, 0) * Vector3::forward();
    Vector3 pos = center - back * (distance + rearReach_);
    // The height is damped separately from the yaw, so it replaces the y taken from the centre.
    pos.y = camHeight_;
    transform().SetPosition(pos);
    transform().LookAt(center + Vector3(0, heightOffset, 0));
    if (!camera_) camera_ = GetComponent<platform::Camera>();
    // A speed value of 50 gives 58 + 16 * 0.5 = 66 degrees with the default angles.
    if (camera_) camera_->fieldOfView = Mathf::Lerp(minimumAngle, maximumAngle, SpeedValue() / 100.0f);
}
