/*
 * Advances the clocks, then takes input, the active scene and the hooks through one frame. Time's
 * statics are set first, so the later steps read this frame's values.
 */
#include "platform/time/FrameLoop.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"

namespace platform {

void FrameLoop::Tick(float unscaledDt) {
    unscaledDt = std::max(0.0f, unscaledDt);
    ++Time::frameCount_;
    Time::unscaledDeltaTime_ = unscaledDt;
    Time::unscaledTime_ += unscaledDt;
    // The cap comes before the scale: a 2 s frame capped at 0.33 s advances 0.66 s at time scale
    // 2.
    float scaled = std::min(unscaledDt, Time::maximumDeltaTime_) * Time::timeScale_;
    Time::deltaTime_ = scaled;
    Time::time_ += scaled;

    SceneManager::ProcessPendingLoad();
    Scene* scene = SceneManager::GetActiveScene();

    Input::BeginFrame();
    if (onInput) onInput();
    if (scene) scene->RunInputStep();
    if (scene) scene->RunStarts();

    // As many fixed steps as the scaled clock needs; none at time scale 0.
    const double fixedDt = Time::fixedDeltaTime_;
    // The remainder carries over: with 0.02 s steps, a first frame of 0.05 s runs two and leaves
    // about 0.01 s. The small slack keeps rounding from delaying a step that is due.
    while (Time::fixedTime_ + fixedDt <= Time::time_ + 1e-9) {
        Time::fixedTime_ += fixedDt;
        Time::inFixedStep_ = true;
        scene = SceneManager::GetActiveScene();
        if (scene) scene->RunFixedStep(static_cast<float>(fixedDt));
        Time::inFixedStep_ = false;
    }

    scene = SceneManager::GetActiveScene();
    if (scene) {
        scene->RunStarts();
        scene->RunUpdate();
        scene->RunAnimationPass(scaled);
        scene->RunLateUpdate(scaled);
        scene->RunEndOfFrame(scaled);
    }
    if (onRender) onRender();
    if (onFrameEnd) onFrameEnd();
    Input::EndFrame();
}

}  // namespace platform
