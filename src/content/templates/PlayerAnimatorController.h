#pragma once

#include <memory>

namespace platform {
class AnimatorController;
}

namespace content {

// The player character's animator controller, shared by every build of the player.
// Base layer: "Grounded" locomotion whose root motion comes from "Forward" (m/s) and "Turn"
// (deg/s), "Crouching", "Airborne", "Swimming", the aiming walk "Aiming" (from "GoForward" and
// "Turnx"), the car states "EnterCar" and "ExitCar" and the motorbike states "EnterMotorR",
// "EnterMotorL", "MotorAnimation", "ExitMotorR", "ExitMotorL", "ExitMotor" and "MotorHit".
// Layer 1 "Arms" (weight 0 until a reload) holds "Reloading".
std::shared_ptr<const platform::AnimatorController> PlayerAnimatorController();

// Ground speed of the locomotion states (m/s) at a "Forward" value.
float PlayerGroundSpeed(float forward);

}  // namespace content
