/*
 * Moves the main camera between the game view and a fixed overview, one glide at a time. Update
 * reacts to the keys: it saves or restores the camera's state, calls Begin to seed the glide, and
 * raises SwitchCamera or ReturnCamera. While one of these flags is up, Glide runs once a frame and
 * reports arrival, which lowers the flag. The follow behaviours stay off from the start of the
 * outward glide until the return glide has arrived.
 */
#include "combat/GangCamera.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "player/CameraOrbit.h"
#include "vehicles/VehicleCamera.h"

namespace {
constexpr float kSnap = 0.1f;        // a component this near its goal arrives
constexpr float kWeightGrowth = 0.1f;  // blend weight added per second
}  // namespace

void GangCamera::Begin() {
    SwitchVelocityFloat = SwitchVelocity;
    // The arrival flags are never lowered inside Glide, so without this a second glide would count
    // as finished before it had moved.
    DidSetPos.fill(false);
    DidSetRot.fill(false);
    if (MainCamera) {
        const platform::Vector3 p = MainCamera->transform().position(), r = MainCamera->transform().eulerAngles();
        CurrentPos = {p.x, p.y, p.z};
        CurrentRot = {r.x, r.y, r.z};
    }
}

// Each component closes a share of its remaining gap, and that share grows with time. From 0.01 at
// 60 frames a second, the first frame uses about 0.0117, and after one second the weight is about
// 0.11, so the glide starts gently and speeds up.
bool GangCamera::Glide(const platform::Vector3& pos, const platform::Vector3& rot) {
    SwitchVelocityFloat += kWeightGrowth * platform::Time::deltaTime();
    const float w = SwitchVelocityFloat;
    const float goalPos[3] = {pos.x, pos.y, pos.z}, goalRot[3] = {rot.x, rot.y, rot.z};
    for (int i = 0; i < 3; ++i) {
        CurrentPos[i] = platform::Mathf::LerpUnclamped(CurrentPos[i], goalPos[i], w);
        // Closing a fraction of the gap only creeps toward the goal, so a small remainder is
        // snapped to the exact value.
        if (std::fabs(CurrentPos[i] - goalPos[i]) < kSnap) {
            CurrentPos[i] = goalPos[i];
            DidSetPos[static_cast<size_t>(i)] = true;
        }
        CurrentRot[i] = platform::Mathf::LerpUnclamped(CurrentRot[i], goalRot[i], w);
        if (std::fabs(CurrentRot[i] - goalRot[i]) < kSnap) {
            CurrentRot[i] = goalRot[i];
            DidSetRot[static_cast<size_t>(i)] = true;
        }
    }
    DidSetPos[3] = DidSetPos[0] && DidSetPos[1] && DidSetPos[2];
    if (MainCamera) {
        MainCamera->transform().SetPosition({CurrentPos[0], CurrentPos[1], CurrentPos[2]});
        MainCamera->transform().SetEulerAngles({CurrentRot[0], CurrentRot[1], CurrentRot[2]});
    }
    return DidSetPos[3] && DidSetRot[0] && DidSetRot[1] && DidSetRot[2];
}

void GangCamera::Update() {
    if (!MainCamera) return;
    platform::SceneObject& cam = MainCamera->gameObject();
    auto* orbit = cam.GetComponent<CameraOrbit>();
    auto* vehicle = cam.GetComponent<VehicleCamera>();
    if (platform::Input::GetKeyDown("v") && !ReturnCamera && !SwitchCamera) {
        // Remembers which behaviour was on, so the return switches back only that one.
        CameraBools = {orbit && orbit->enabled(), vehicle && vehicle->enabled()};
        if (orbit) orbit->SetEnabled(false);
        if (vehicle) vehicle->SetEnabled(false);
        StartPos = cam.transform().position();
        StartRot = cam.transform().eulerAngles();
        if (Canvas1) Canvas1->SetActive(false);
        if (Canvas2) Canvas2->SetActive(true);
        if (Arrow) Arrow->SetActive(false);
        savedMask_ = MainCamera->cullingMask;
        // The cast keeps the bit pattern: -245761 becomes 0xFFFC3FFF, with bits 14 to 17 clear.
        MainCamera->cullingMask = static_cast<uint32_t>(kOverviewMask);
        EnableButtons = false;
        Begin();
        SwitchCamera = true;
    }
    if (platform::Input::GetKeyDown("j") && !SwitchCamera && !ReturnCamera && !EnableButtons) {
        MainCamera->cullingMask = savedMask_;
        Begin();
        ReturnCamera = true;
    }
    if (SwitchCamera && Glide(TargetPos, TargetRot)) SwitchCamera = false;
    if (ReturnCamera && Glide(StartPos, StartRot)) {
        ReturnCamera = false;
        if (orbit) orbit->SetEnabled(CameraBools[0]);
        if (vehicle) vehicle->SetEnabled(CameraBools[1]);
        if (Canvas1) Canvas1->SetActive(true);
        if (Canvas2) Canvas2->SetActive(false);
        if (Arrow) Arrow->SetActive(true);
        EnableButtons = true;
    }
}
