#include "player/CameraOrbit.h"

#include <algorithm>

#include "combat/GunIK.h"
#include "core/GUIControls.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "player/CameraControls.h"

using platform::Mathf;
using platform::Quaternion;
using platform::Vector3;

namespace {
constexpr float kStartYaw = 90, kStartPitch = 10;  // degrees
constexpr float kAimSlideRate = 2.0f;              // AimOffset units per second
constexpr float kPullInRate = 30.0f;               // SetDistance lerp factor per second
constexpr float kReturnRate = 20.0f;               // ResetDistance lerp factor and metres per second
constexpr float kFireKickDecay = 0.3f;             // metres per second
constexpr float kGlideFactor = 3.0f;               // glide metres per second per ResetCameraVelocity
constexpr float kDistanceYMin = 0.1f, kDistanceYMax = 0.6f;
constexpr float kArrived = 1e-3f;  // metres

// Per-layer draw distances (metres): small and numerous things are culled near.
struct LayerCull {
    int layer;
    float distance;
};
constexpr LayerCull kCull[] = {{5, 190}, {16, 190}, {11, 150}, {13, 150}, {9, 90}, {10, 90},
                               {15, 90}, {29, 90},  {8, 40},   {28, 40}};
}  // namespace

void CameraOrbit::Start() {
    x = kStartYaw;
    y = kStartPitch;
    Distance = 1.5f;
    DistanceMin = 0.7f;
    DistanceMax = 1.5f;
    AimOffset = 0;
    ResetCameraPos = false;
    FireVector = 0;
    AimVectorV3 = Vector3(0, Offset, -1.5f);
    if (auto* cam = gameObject().GetComponent<platform::Camera>()) {
        cam->layerCullDistances.fill(0);  // 0: the far plane
        for (const LayerCull& c : kCull) cam->layerCullDistances[static_cast<size_t>(c.layer)] = c.distance;
    }
}

void CameraOrbit::OnEnable() {
    stateReg_ = platform::StateRegistry::Scoped("CameraOrbit", [this](platform::StateNode& s) {
        s.Set("x", x);
        s.Set("y", y);
        s.Set("Distance", Distance);
        s.Set("DistanceMin", DistanceMin);
        s.Set("DistanceMax", DistanceMax);
        s.Set("yMinLimit", yMinLimit);
        s.Set("AimOffset", AimOffset);
        s.Set("SetPos", SetPos);
        s.Set("ResetCameraPos", ResetCameraPos);
        s.Set("ResetDistance", ResetDistance);
        s.Set("SetOceanCamera", SetOceanCamera);
        s.Set("position", transform().position());
        s.Set("forward", transform().forward());
    });
}

void CameraOrbit::OnDisable() { stateReg_.Reset(); }

void CameraOrbit::Update() {
    const float dt = platform::Time::deltaTime();
    if (SetAim) {
        if (AimOffset < kAimOffset) {
            AimOffset += kAimSlideRate * dt;
        } else {
            AimOffset = kAimOffset;
            if (AimTexture) AimTexture->SetEnabled(true);
            SetAim = false;
        }
    }
    if (ResetAim) {
        if (AimOffset > 0) {
            AimOffset -= kAimSlideRate * dt;
            if (AimTexture) AimTexture->SetEnabled(false);
        } else {
            AimOffset = 0;
            ResetAim = false;
        }
    }
    // Returning wins over a pull-in still under way: both at once would hold the limits
    // between the two for ever.
    if (ResetDistance) SetDistance = false;
    if (SetDistance) {
        // The lerp only nears the aim distance, so arriving within a millimetre counts.
        if (Distance > kAimDistance + kArrived) {
            DistanceMin = 0.75f;
            DistanceMax = Mathf::Lerp(DistanceMax, kAimDistance, dt * kPullInRate);
        } else {
            Distance = DistanceMax = kAimDistance;
            SetDistance = false;
        }
    }
    if (ResetDistance) {
        DistanceMax = Mathf::Lerp(DistanceMax, PrevMax, dt * kReturnRate);
        DistanceMin = Mathf::Lerp(DistanceMin, PrevMin, dt * kReturnRate);
        // Head for the distance from before aiming (within the preset's limits, so the follow
        // step's clamp cannot hold it short for ever) and finish there with the limits restored.
        float goal = PrevDistance;
        if (PrevMin <= PrevMax && PrevMax > 0) goal = std::clamp(goal, PrevMin, PrevMax);
        Distance = Mathf::MoveTowards(Distance, goal, kReturnRate * dt);
        if (Distance == goal) {
            if (PrevMin <= PrevMax && PrevMax > 0) {
                DistanceMin = PrevMin;
                DistanceMax = PrevMax;
            }
            ResetDistance = false;
        }
    }
}

float CameraOrbit::WaterPitchLimit(float ty) {
    constexpr float kLandHeight = 3.4f;  // targets this high stand on land
    constexpr float kMaxLimit = 29.0f;
    if (ty >= kLandHeight) return -30.0f;
    if (ty <= 0) return kMaxLimit;  // under the sea floor's level: look straight down as far as allowed
    return std::min(100.0f / ty - 24.0f, kMaxLimit);
}

void CameraOrbit::LateUpdate() {
    if (!Target) return;
    const float dt = platform::Time::deltaTime();
    const Vector3 T = Target->position();
    DistanceY = std::clamp(transform().position().y - T.y, kDistanceYMin, kDistanceYMax);

    if (SetOceanCamera) yMinLimit = WaterPitchLimit(T.y);

    // Drags turn per frame; the keys' and sticks' rate turns per second.
    x += CameraControls::CameraX * xSpeed + CameraControls::LookRateX * dt;
    y -= CameraControls::CameraY * ySpeed + CameraControls::LookRateY * dt;
    if (y < -360) y += 360;
    if (y > 360) y -= 360;
    y = std::clamp(y, yMinLimit, std::max(yMinLimit, yMaxLimit));

    if (DistanceY >= kDistanceYMax)
        Distance = DistanceMax;
    else if (CameraControls::CameraY != 0 || CameraControls::LookRateY != 0)
        Distance = DistanceMin + (DistanceY / DistanceMin) * (DistanceMax - DistanceMin);
    AimVectorV3 = Vector3(AimOffset, Offset, -Distance);
    Distance = std::clamp(Distance, DistanceMin, std::max(DistanceMin, DistanceMax));

    if (!SetPos) return;

    platform::Transform& cam = transform();
    if (ResetCameraPos) {
        rotation = Quaternion::Euler(y, x, 0);
        const Vector3 goal = T + rotation * AimVectorV3;
        cam.SetRotation(rotation);
        const Vector3 p = Vector3::MoveTowards(cam.position(), goal, dt * ResetCameraVelocity * kGlideFactor);
        cam.SetPosition(p);
        if ((p - goal).sqrMagnitude() == 0) {
            if (GUIControls* gui = GUIControls::Find()) gui->SetLockGUI(false);
            ResetCameraPos = false;
        }
    } else {
        rotation = LockAim && RotationCube ? Quaternion::Euler(RotationCube->eulerAngles().x, RotationCube->eulerAngles().y, 0)
                                           : Quaternion::Euler(y, x, 0);
        CamPos = T + rotation * AimVectorV3;
        cam.SetRotation(rotation);
        if (GunIK::IsAiming) {
            FireVector = std::max(0.0f, FireVector - kFireKickDecay * dt);
            cam.SetPosition(CamPos - cam.forward() * FireVector);
        } else {
            cam.SetPosition(CamPos);
        }
    }

    // While aiming the player faces where the camera looks.
    if (GunIK::IsAiming) {
        const float yaw = LockAim && RotationCube ? RotationCube->eulerAngles().y : x;
        Target->SetRotation(Quaternion::Euler(0, yaw, 0));
    }
}

void CameraOrbit::ResetCamera() {
    ResetCameraPos = true;
    const Vector3 e = transform().eulerAngles();
    x = e.y;
    // Euler angles read back in [0, 360): a view tilted up reads near 360 and would clamp to
    // the lowest look-down limit, so it continues as a negative pitch.
    y = e.x > 180 ? e.x - 360 : e.x;
}

void CameraOrbit::SetRotationValues(float rotation_x, float rotation_y) {
    y = rotation_x > 50 ? rotation_x - 360 : rotation_x;
    x = rotation_y;
}
