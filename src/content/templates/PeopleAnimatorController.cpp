/*
 * Defines the state graph that poses police, enemies, gang members, pedestrians and riders. Bools
 * drive hits, deaths and getting off a motorbike, while "Shot", "FlyHelicopter", "ExitCar" and
 * "MotorAnimation" have no transition leading in and must be entered by name. The two death states
 * have no way back to standing. The graph is built once and shared as const, so parameter values
 * belong to each Animator and not here.
 */
#include "content/templates/PeopleAnimatorController.h"

#include "platform/animation/AnimatorController.h"
#include "platform/animation/RootMotion.h"

namespace content {

using platform::AnimatorController;
using platform::RootMotion;

namespace {

std::shared_ptr<AnimatorController> Build() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "PeopleController";
    for (const char* f : {"GoForward", "Forward", "MotorAnimationFloat"}) c->AddFloat(f);
    for (const char* b : {"Hit", "Killed", "Killed2", "Aiming", "ExitMotor"}) c->AddBool(b);

    AnimatorController::Layer& base = c->AddLayer("Base Layer");
    base.ikPass = true;  // hands on the weapon, the door handle or the handlebars
    // The behaviours move the body themselves; the states only pose it.
    base.AddState("Grounded Weapon", 0.8f, true);
    base.AddState("Hit", 0.3f, false);
    base.AddState("Killed", 1.0f, false);
    base.AddState("Killed2", 0.8f, false);
    base.AddState("Shot", 0.4f, false);
    base.AddState("FlyHelicopter", 1.0f, true);
    // Out of the driver's seat through the door on the left, a little forward.
    base.AddState("ExitCar", 1.8f, false).motion = RootMotion::Fixed({-1.4f, 0, 0.3f});
    base.AddState("MotorAnimation", 1.0f, true);
    base.AddState("ExitMotor", 1.0f, false).motion = RootMotion::Fixed({-0.6f, 0, 0});
    base.defaultState = "Grounded Weapon";

    base.AddTransition("Grounded Weapon", "Hit").If("Hit").FixedDuration(0.05f);
    base.AddTransition("Hit", "Grounded Weapon").IfNot("Hit").FixedDuration(0.1f);
    // Each death excludes the other's bool, so with both set neither transition fires. Set just
    // one, and clear it before switching to the other.
    base.AddAnyStateTransition("Killed").If("Killed").IfNot("Killed2").FixedDuration(0.1f);
    base.AddAnyStateTransition("Killed2").If("Killed2").IfNot("Killed").FixedDuration(0.1f);
    base.AddTransition("Shot", "Grounded Weapon").ExitTime(1).FixedDuration(0.1f);
    base.AddTransition("ExitCar", "Grounded Weapon").ExitTime(0.95f).FixedDuration(0.1f);
    base.AddTransition("MotorAnimation", "ExitMotor").If("ExitMotor").FixedDuration(0.1f);
    base.AddTransition("ExitMotor", "Grounded Weapon").ExitTime(1).FixedDuration(0.15f);
    return c;
}

}  // namespace

// Built on the first call; every later call returns the same object.
std::shared_ptr<const AnimatorController> PeopleAnimatorController() {
    static const std::shared_ptr<const AnimatorController> controller = Build();
    return controller;
}

}  // namespace content
