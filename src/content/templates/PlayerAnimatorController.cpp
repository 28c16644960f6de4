#include "content/templates/PlayerAnimatorController.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/math/Mathf.h"

namespace content {

using platform::AnimatorController;
using platform::PiecewiseLinear;
using platform::RootMotion;
using platform::RootMotionSample;

namespace {

// Locomotion speeds (m/s) against "Forward": a walk at half stick, a run at full stick.
// Backwards input plays no backward walk: the character turns round instead.
const PiecewiseLinear kRunSpeed{{0, 0}, {0.5f, 1.6f}, {1, 5.4f}};
const PiecewiseLinear kCrouchSpeed{{0, 0}, {1, 1.9f}};
const PiecewiseLinear kSwimSpeed{{0, 0}, {1, 1.8f}};
// Turn rate (deg/s) against "Turn" (radians to the move direction): about 150 deg/s per
// radian near straight ahead, capped for a turn on the spot.
const PiecewiseLinear kTurnRate{{-platform::Mathf::PI, -420}, {-1, -150}, {0, 0}, {1, 150}, {platform::Mathf::PI, 420}};

// The aiming walk strafes: "GoForward" forwards and back, "Turnx" sideways (stick y and x).
constexpr float kAimWalkForward = 1.7f, kAimWalkSide = 1.4f;  // m/s at full stick

AnimatorController::State& Locomotion(AnimatorController::Layer& layer, const char* name, float cycle,
                                      const PiecewiseLinear& speed) {
    AnimatorController::State& s = layer.AddState(name, cycle, true);
    s.motion = RootMotion::Locomotion("Forward", speed, "Turn", kTurnRate);
    return s;
}

std::shared_ptr<AnimatorController> Build() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "PlayerController";
    for (const char* f : {"Forward", "Turn", "Jump", "JumpLeg", "SwimmingFloat", "GoForward", "Turnx",
                          "MotorAnimationFloat"})
        c->AddFloat(f);
    c->AddFloat("CarEnterMultiplier", 1);
    c->AddFloat("CarExitMultiplier", 1);
    c->AddBool("OnGround", true);
    for (const char* b : {"Crouch", "Swimming", "Aiming", "Reloading", "EnterCar", "ExitCar", "EnterMotorR",
                          "EnterMotorL", "ExitMotorR", "ExitMotorL", "ExitMotor", "MotorHit"})
        c->AddBool(b);

    AnimatorController::Layer& base = c->AddLayer("Base Layer");
    base.ikPass = true;  // hands on door handles and handlebars
    // One stride pair per cycle.
    Locomotion(base, "Grounded", 0.8f, kRunSpeed);
    Locomotion(base, "Crouching", 1.0f, kCrouchSpeed);
    base.AddState("Airborne", 1.0f, true);
    Locomotion(base, "Swimming", 1.4f, kSwimSpeed);
    AnimatorController::State& aim = base.AddState("Aiming", 0.9f, true);
    aim.motion.custom = [](const platform::Animator& a) {
        RootMotionSample s;
        s.velocity = {a.GetFloat("Turnx") * kAimWalkSide, 0, a.GetFloat("GoForward") * kAimWalkForward};
        return s;
    };
    // Reaching for the door and stepping in, then sitting while sliding onto the seat.
    AnimatorController::State& enterCar = base.AddState("EnterCar", 1.6f, false);
    enterCar.speedParameter = "CarEnterMultiplier";
    base.AddState("SitInCar", 1.0f, true).speedParameter = "CarEnterMultiplier";
    // Stepping out of the car door: sideways and a little forward over the clip.
    AnimatorController::State& exitCar = base.AddState("ExitCar", 1.8f, false);
    exitCar.speedParameter = "CarExitMultiplier";
    exitCar.motion = RootMotion::Fixed({-0.9f, 0, 0.5f}, 20);
    base.AddState("EnterMotorR", 1.2f, false);
    base.AddState("EnterMotorL", 1.2f, false);
    base.AddState("MotorAnimation", 1.0f, true);
    base.AddState("ExitMotorR", 1.0f, false).motion = RootMotion::Fixed({0.6f, 0, 0});
    base.AddState("ExitMotorL", 1.0f, false).motion = RootMotion::Fixed({-0.6f, 0, 0});
    base.AddState("ExitMotor", 1.0f, false).motion = RootMotion::Fixed({-0.6f, 0, 0});
    base.AddState("MotorHit", 2.2f, false);
    base.defaultState = "Grounded";

    // On foot.
    for (const char* from : {"Grounded", "Crouching", "Aiming"})
        base.AddTransition(from, "Airborne").IfNot("OnGround").Duration(0.1f);
    base.AddTransition("Airborne", "Grounded").If("OnGround").FixedDuration(0.1f);
    base.AddTransition("Grounded", "Crouching").If("Crouch").IfNot("Aiming").FixedDuration(0.2f);
    base.AddTransition("Crouching", "Grounded").IfNot("Crouch").FixedDuration(0.2f);
    base.AddTransition("Grounded", "Aiming").If("Aiming").FixedDuration(0.15f);
    base.AddTransition("Crouching", "Aiming").If("Aiming").FixedDuration(0.15f);
    base.AddTransition("Aiming", "Grounded").IfNot("Aiming").FixedDuration(0.15f);
    base.AddAnyStateTransition("Swimming").If("Swimming").FixedDuration(0.2f);
    base.AddTransition("Swimming", "Grounded").IfNot("Swimming").FixedDuration(0.2f);

    // Cars: the entry is driven by the bool, the exit is played by name and ends by itself.
    base.AddTransition("Grounded", "EnterCar").If("EnterCar").FixedDuration(0.15f);
    base.AddTransition("EnterCar", "Grounded").IfNot("EnterCar").FixedDuration(0.15f);
    // About a second after the door starts to open, when the slide onto the seat begins.
    base.AddTransition("EnterCar", "SitInCar").If("EnterCar").ExitTime(0.65f).FixedDuration(0.2f);
    base.AddTransition("SitInCar", "Grounded").IfNot("EnterCar").FixedDuration(0.15f);
    base.AddTransition("ExitCar", "Grounded").ExitTime(0.95f).FixedDuration(0.1f);

    // Motorbikes: mount, ride, step off or get thrown, back on foot.
    base.AddTransition("Grounded", "EnterMotorR").If("EnterMotorR").FixedDuration(0.1f);
    base.AddTransition("Grounded", "EnterMotorL").If("EnterMotorL").FixedDuration(0.1f);
    base.AddTransition("EnterMotorR", "MotorAnimation").ExitTime(1).FixedDuration(0.1f);
    base.AddTransition("EnterMotorL", "MotorAnimation").ExitTime(1).FixedDuration(0.1f);
    base.AddTransition("MotorAnimation", "ExitMotorR").If("ExitMotorR").FixedDuration(0.1f);
    base.AddTransition("MotorAnimation", "ExitMotorL").If("ExitMotorL").FixedDuration(0.1f);
    base.AddTransition("MotorAnimation", "ExitMotor").If("ExitMotor").FixedDuration(0.1f);
    base.AddTransition("MotorAnimation", "MotorHit").If("MotorHit").FixedDuration(0.05f);
    for (const char* from : {"ExitMotorR", "ExitMotorL", "ExitMotor", "MotorHit"})
        base.AddTransition(from, "Grounded").ExitTime(1).FixedDuration(0.15f);

    AnimatorController::Layer& arms = c->AddLayer("Arms", 0);
    arms.AddState("Empty", 1, true);
    arms.AddState("Reloading", 2, false);
    arms.AddTransition("Empty", "Reloading").If("Reloading").FixedDuration(0.1f);
    arms.AddTransition("Reloading", "Empty").IfNot("Reloading").FixedDuration(0.1f);
    return c;
}

}  // namespace

std::shared_ptr<const AnimatorController> PlayerAnimatorController() {
    static const std::shared_ptr<const AnimatorController> controller = Build();
    return controller;
}

float PlayerGroundSpeed(float forward) { return kRunSpeed.Evaluate(forward); }

}  // namespace content
