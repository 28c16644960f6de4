#pragma once

#include "platform/math/Mathf.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

// Shared by getting into and out of a car: when it stands still, and the door's swing.
namespace car_door {

// The vehicle stands still enough for the door and the fallback (m/s).
inline constexpr float kStandstill = 0.3f;

inline float VehicleSpeed(const platform::SceneObject* v) {
    const auto* body = v ? v->GetComponent<platform::RigidBody>() : nullptr;
    return body ? body->velocity().magnitude() : 0.0f;
}

// Door yaw in (-180, 180].
inline float DoorYaw(const platform::Transform& door) {
    return platform::Mathf::DeltaAngle(0, door.localEulerAngles().y);
}

inline void SetDoorYaw(platform::Transform& door, float yaw) {
    platform::Vector3 e = door.localEulerAngles();
    door.SetLocalEulerAngles({e.x, yaw, e.z});
}

}  // namespace car_door
