#pragma once

#include <cstdint>

namespace platform {

// Frame clock. Scaled time stops at time scale 0; unscaled time and frames go on.
// Inside FixedUpdate and the physics step, deltaTime() returns the fixed step.
class Time {
public:
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0.0001f ? dt : 0.0001f; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : (s > 100 ? 100 : s); }
    // Scaled game clock in seconds; inside a fixed step it reads the fixed clock.
    static float time() { return inFixedStep_ ? static_cast<float>(fixedTime_) : static_cast<float>(time_); }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
    static int64_t frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixedStep_; }
    // Most scaled time one frame may advance (seconds); longer frames are cut.
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static void SetMaximumDeltaTime(float s) { maximumDeltaTime_ = s; }
    // Frames per second the window loop aims for; -1 means as fast as vsync allows.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Back to the start values (process start, tests).
    static void Reset();

private:
    friend class FrameLoop;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float timeScale_ = 1;
    static inline double time_ = 0;
    static inline double fixedTime_ = 0;
    static inline double unscaledTime_ = 0;
    static inline int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
    static inline float maximumDeltaTime_ = 0.3333333f;
    static inline int targetFrameRate_ = -1;
};

}  // namespace platform
