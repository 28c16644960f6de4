#pragma once

#include <memory>

namespace platform {
class AnimatorController;
}

namespace content {

// The animator controller of every person but the player. Floats "GoForward" (approach),
// "Forward" (a gang member's walk), "MotorAnimationFloat"; bools "Hit", "Killed", "Killed2",
// "Aiming", "ExitMotor". States: "Grounded Weapon" (default), "Hit", "Killed", "Killed2" (lying),
// "Shot", "FlyHelicopter", "ExitCar" (stepping out of a car door), "MotorAnimation", "ExitMotor".
std::shared_ptr<const platform::AnimatorController> PeopleAnimatorController();

}  // namespace content
