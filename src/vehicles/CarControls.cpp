/*
 * Feeds the two keyboard axes straight to the front wheel colliders on each physics step, and sets
 * the engine's pitch and the body's centre of mass along with them.
 */
#include "vehicles/CarControls.h"

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

void CarControls::Start() { body_ = gameObject().GetComponent<platform::RigidBody>(); }

void CarControls::FixedUpdate() {
    const float vertical = platform::Input::GetAxis("Vertical");
    const float horizontal = platform::Input::GetAxis("Horizontal");
    const float torque = vertical != 0 ? vertical * ForwardTorque : 0;
    // Steers by the sign of the horizontal axis, as far as the vertical one drives.
    const float steer = horizontal > 0 ? vertical * TurnSpeed : horizontal < 0 ? -vertical * TurnSpeed : 0;
    for (auto& w : FrontWheels) {
        if (!w) continue;
        w->SetMotorTorque(torque);
        w->SetSteerAngle(steer);
    }
    // An axis of 1 gives pitch 1.5 and -1 gives 0.5; at exactly 0 the last pitch stays.
    if (EngineAudio && vertical != 0) EngineAudio->SetPitch(vertical * 0.5f + 1);
    // World position to body space.
    if (body_ && CenterOfMass) body_->SetCenterOfMass(transform().InverseTransformPoint(CenterOfMass->position()));
}
