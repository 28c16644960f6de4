/*
 * Resolves its references once in Start, then turns each frame's ground contact into at most one
 * new mark. LateUpdate hands the last mark's index back to the SkidmarkManager, which is what
 * joins marks into one strip. Losing the ground, too little slip or a speed of 1 or less resets
 * that index to -1, so the next mark begins a new strip.
 */
#include "vehicles/WheelSkidmarks.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "vehicles/MotorScript.h"
#include "vehicles/SkidmarkManager.h"
#include "vehicles/VehicleController.h"

void WheelSkidmarks::Start() {
    wheel_col = gameObject().GetComponent<platform::WheelCollider>();
    if (!vehicle) vehicle = gameObject().GetComponentInParent<VehicleController>();
    if (vehicle) {
        vehicleRigid = vehicle->gameObject().GetComponent<platform::RigidBody>();
    } else {
        if (!vehicle1) vehicle1 = gameObject().GetComponentInParent<MotorScript>();
        if (vehicle1) vehicleRigid = vehicle1->gameObject().GetComponent<platform::RigidBody>();
        startSlipValue = SkidValue;
        Motor = true;
    }
    if (!skidmarks) skidmarks = scene().FindObjectOfType<SkidmarkManager>();
}

void WheelSkidmarks::LateUpdate() {
    if (!wheel_col || !skidmarks || !vehicleRigid) return;
    platform::WheelHit hit;
    if (!wheel_col->GetGroundHit(hit)) {
        lastSkidmark = -1;
        return;
    }
    wheelSlipAmountSideways = std::fabs(hit.sidewaysSlip);
    const platform::Vector3 v = vehicleRigid->velocity();
    if (wheelSlipAmountSideways > startSlipValue && v.magnitude() > 1) {
        const float dt = platform::Time::deltaTime();
        const platform::Vector3 at = Motor ? hit.point + v / 2 * dt : hit.point + v * 2 * dt;
        // A bike's value reaches its cap from slip 0.15 on, so at its default threshold of 0.5 its
        // marks get 0.75; a car sliding at 0.4 gets 0.2.
        const float intensity =
            Motor ? std::min(5 * wheelSlipAmountSideways, 0.75f) : 0.5f * wheelSlipAmountSideways;
        lastSkidmark = skidmarks->AddSkidMark(at, hit.normal, intensity, lastSkidmark);
    } else {
        lastSkidmark = -1;
    }
}
