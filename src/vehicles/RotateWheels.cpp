/*
 * Turns wheel meshes after the frame's updates; Start settles the direction once by flipping the
 * sign of the speed.
 */
#include "vehicles/RotateWheels.h"

#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

using platform::Vector3;

void RotateWheels::Start() {
    if (InvertRotation) RotationSpeed = -RotationSpeed;
}

void RotateWheels::LateUpdate() {
    // Tuned as degrees per frame at 90 fps; scaled by the (scaled) frame time.
    const float degrees = static_cast<float>(RotationSpeed) * kTargetFps * platform::Time::deltaTime();
    // A zero frame time leaves the wheels alone; speed 5 over 1/45 s gives 5 * 90 / 45 = 10
    // degrees.
    if (degrees == 0) return;
    if (Motor) {
        const Vector3 axis = Motor2 ? Vector3::forward() : Vector3::right();
        for (auto* w : {Wheel1.get(), Wheel2.get()})
            if (w) w->Rotate(axis, degrees);
        return;
    }
    for (auto* w : {Wheel1.get(), Wheel2.get(), Wheel3.get(), Wheel4.get()})
        if (w) w->Rotate(Vector3::right(), degrees);
}
