#pragma once

#include <functional>
#include <string>

#include "platform/animation/PiecewiseLinear.h"
#include "platform/math/Vector3.h"

namespace platform {

class Animator;

// Body-frame motion of a state at playback speed 1.
struct RootMotionSample {
    Vector3 velocity;       // m/s in the body frame (+z forward, +x right)
    float turnRate = 0.0f;  // deg/s about up; positive turns right (towards +x)
};

// How a state moves the body. There are no clips to extract motion from, so the content
// describes it: a locomotion blend (speed and turn from float parameters), a custom function,
// and/or a fixed displacement per cycle for clips such as getting out of a car. The parts add up.
// Playback speed (animator speed x state speed x multiplier) scales the motion like a clip's.
class RootMotion {
  public:
    // Locomotion: forward speed (m/s) as a function of a float parameter.
    std::string forwardParameter;
    PiecewiseLinear forwardSpeed;
    // Turn rate (deg/s) as a function of a float parameter.
    std::string turnParameter;
    PiecewiseLinear turnRate;
    // Anything else, read from the animator's parameters.
    std::function<RootMotionSample(const Animator&)> custom;
    // Metres (body frame) and degrees covered over one cycle of the state, spread evenly.
    Vector3 displacementPerCycle;
    float turnPerCycle = 0.0f;

    static RootMotion Locomotion(std::string forwardParam, PiecewiseLinear speed, std::string turnParam = {},
                                 PiecewiseLinear turn = {});
    static RootMotion Fixed(const Vector3& displacementPerCycle, float turnPerCycleDeg = 0.0f);

    bool empty() const;
    // lengthSeconds: one cycle of the state at speed 1 (spreads the per-cycle parts).
    RootMotionSample Sample(const Animator& animator, float lengthSeconds) const;
};

}  // namespace platform
