#pragma once

namespace content::templates {

// The motorbike template, registered as a Prefab under this name: tagged "Motor", a rigid body
// with two wheel colliders (off while parked, when the bike rests on "MotorCollider"), the
// chassis that leans and carries the wheel meshes, the entry places "MotorArea", "EnterPos1"
// (right), "EnterPos2" (left), "TargetPos", "EnterR", "EnterL", and its MotorScript.
constexpr const char* kMotorbikePrefab = "Motorbike";

// Registers the template (once; later calls do nothing).
void RegisterMotorbike();

// Dimensions (metres).
constexpr float kMotorbikeWheelRadius = 0.32f;
constexpr float kMotorbikeAxleFront = 0.72f, kMotorbikeAxleRear = -0.7f;

}  // namespace content::templates
