#include "player/CameraOrbit.h"

#include "core/GUIControls.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

void CameraOrbit::Start() {
    x = 90;
    y = 10;
    Distance = 1.5f;
    DistanceMin = 0.7f;
    DistanceMax = 1.5f;
    AimOffset = 0;
    ResetCameraPos = false;
    FireVector = 0;
}

// Minimal follow until the follow-camera feature lands: place the camera on the orbit behind
// the target, gliding there after Play so that the hand-over releases the touch block.
void CameraOrbit::LateUpdate() {
    if (!SetPos || !Target) return;
    platform::Quaternion rotation = platform::Quaternion::Euler(y, x, 0);
    platform::Vector3 goal = Target->position() + rotation * platform::Vector3{AimOffset, Offset, -Distance};
    transform().SetRotation(rotation);
    if (ResetCameraPos) {
        platform::Vector3 pos = transform().position();
        platform::Vector3 to = goal - pos;
        float step = platform::Time::deltaTime() * ResetCameraVelocity * 3;
        float len = to.magnitude();
        if (len <= step || len < 1e-4f) {
            transform().SetPosition(goal);
            if (GUIControls* gui = GUIControls::Find()) gui->SetLockGUI(false);
            ResetCameraPos = false;
        } else {
            transform().SetPosition(pos + to * (step / len));
        }
        return;
    }
    transform().SetPosition(goal);
}

void CameraOrbit::ResetCamera() {
    ResetCameraPos = true;
    platform::Vector3 e = transform().eulerAngles();
    x = e.y;
    y = e.x;
}
