/*
 * Builds descriptions of how a state moves the body and evaluates them into a velocity and a turn
 * rate. Locomotion and Fixed each fill in part of the fields, and Sample adds up whichever parts
 * are set.
 */
#include "platform/animation/RootMotion.h"

#include "platform/animation/Animator.h"

namespace platform {

RootMotion RootMotion::Locomotion(std::string forwardParam, PiecewiseLinear speed, std::string turnParam,
                                  PiecewiseLinear turn) {
    RootMotion m;
    m.forwardParameter = std::move(forwardParam);
    m.forwardSpeed = std::move(speed);
    m.turnParameter = std::move(turnParam);
    m.turnRate = std::move(turn);
    return m;
}

RootMotion RootMotion::Fixed(const Vector3& displacementPerCycle, float turnPerCycleDeg) {
    RootMotion m;
    m.displacementPerCycle = displacementPerCycle;
    m.turnPerCycle = turnPerCycleDeg;
    return m;
}

// A parameter name without keys, or keys without a name, counts as unset, the same test Sample
// uses. Keep the two in step when adding a part.
bool RootMotion::empty() const {
    return (forwardParameter.empty() || forwardSpeed.empty()) &&
           (turnParameter.empty() || turnRate.empty()) && !custom &&
           displacementPerCycle.sqrMagnitude() == 0.0f && turnPerCycle == 0.0f;
}

RootMotionSample RootMotion::Sample(const Animator& animator, float lengthSeconds) const {
    RootMotionSample s;
    if (!forwardParameter.empty() && !forwardSpeed.empty())
        s.velocity.z += forwardSpeed.Evaluate(animator.GetFloat(forwardParameter));
    if (!turnParameter.empty() && !turnRate.empty())
        s.turnRate += turnRate.Evaluate(animator.GetFloat(turnParameter));
    if (custom) {
        RootMotionSample c = custom(animator);
        s.velocity += c.velocity;
        s.turnRate += c.turnRate;
    }
    // Per-cycle amounts become rates: 2 m and 90 degrees over a 4 s cycle give 0.5 m/s and 22.5
    // deg/s. A length of 0 or less leaves them out, which avoids the division.
    if (lengthSeconds > 0.0f) {
        s.velocity += displacementPerCycle / lengthSeconds;
        s.turnRate += turnPerCycle / lengthSeconds;
    }
    return s;
}

}  // namespace platform
