/*
 * Puts the clocks, settings and flag back to their initialisers in Time.h; the two sets must stay
 * equal.
 */
#include "platform/time/Time.h"

namespace platform {

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1;
    time_ = fixedTime_ = unscaledTime_ = 0;
    frameCount_ = 0;
    inFixedStep_ = false;
    maximumDeltaTime_ = 0.3333333f;
    targetFrameRate_ = -1;
}

}  // namespace platform
