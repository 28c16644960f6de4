/*
 * Follows the helicopter from behind in fixed steps, easing yaw and height, while the per-frame
 * update widens the view with speed.
 */
#include "vehicles/HelicopterCameraNew.h"

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

using platform::Mathf;
using platform::Quaternion;
using platform::Vector3;

void HelicopterCameraNew::Start() {
    if (!Helicopter)
        if (platform::SceneObject* h = scene().Find("Helicopter")) Helicopter = &h->transform();
    if (Helicopter) playerRigid = Helicopter->gameObject().GetComponent<platform::RigidBody>();
    camera_ = gameObject().GetComponent<platform::Camera>();
}

void HelicopterCameraNew::Update() {
    if (!Helicopter) return;
    auto* body = Helicopter->gameObject().GetComponent<platform::RigidBody>();
    // Catches a target assigned after Start, as the boarding code does.
    if (body != playerRigid.get()) playerRigid = body;
    // The view reaches its maximum at speed 50; 25 is halfway.
    if (camera_ && playerRigid)
        camera_->fieldOfView = Mathf::Lerp(minimumFOV, maximumFOV, playerRigid->velocity().magnitude() * 3 / 150);
}

void HelicopterCameraNew::FixedUpdate() {
    if (!Helicopter) return;
    const float dt = platform::Time::fixedDeltaTime();
    platform::Transform& t = transform();
    const float A = Mathf::LerpAngle(t.eulerAngles().y, Helicopter->eulerAngles().y + yawOffset, rotationDamping * dt);
    const float Y = Mathf::Lerp(t.position().y, Helicopter->position().y + height, heightDamping * dt);
    // Only yaw and height lag behind; the horizontal distance is exact in each step, so speed
    // cannot stretch it.
    Vector3 p = Helicopter->position() - (Quaternion::Euler(0, A, 0) * Vector3::forward()) * distance;
    p.y = Y + defaultHeight;
    t.SetPosition(p);
    t.LookAt(Helicopter->position() + Vector3(0, heightOffset, 0));
    const Vector3 e = t.eulerAngles();
    // Roll is removed last, so the horizon stays level when the helicopter banks.
    t.SetEulerAngles({e.x, e.y, 0});
}
