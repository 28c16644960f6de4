/*
 * Gives each animation test a reset clock and scene manager, loads a scene from a build callback
 * and steps it through a frame loop. SetUp also begins to collect warnings. Load or LoadAnimator
 * has to come before scene(), which dereferences the active scene, and Frames then advances the
 * loop by equal steps.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"

namespace animation_test {

// A fresh clock and scene manager per test; frames go through the real frame loop.
class AnimationFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SceneManager::Reset();
        platform::Time::Reset();
        // The applier is shared by all tests, so it is cleared at both ends and one left by a test
        // cannot move bodies in another.
        platform::AnimationSystem::SetRootMotionApplier(nullptr);
        platform::Log::SetPrintEnabled(false);
        listener_ =
            platform::Log::AddListener([this](const std::string& m, const std::string&, platform::LogType t) {
                if (t == platform::LogType::Warning) warnings.push_back(m);
            });
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture and must go before the fixture does.
        platform::Log::RemoveListener(listener_);
        platform::Log::SetPrintEnabled(true);
        platform::AnimationSystem::SetRootMotionApplier(nullptr);
        platform::SceneManager::Reset();
        platform::Time::Reset();
    }

    platform::Scene& Load(std::function<void(platform::Scene&)> build) {
        platform::SceneManager::Register("AnimationTest", std::move(build));
        platform::SceneManager::LoadScene("AnimationTest");
        return *platform::SceneManager::GetActiveScene();
    }
    platform::Scene& scene() { return *platform::SceneManager::GetActiveScene(); }

    // One object with an animator playing `controller`, looked up again by name.
    platform::Animator& LoadAnimator(std::shared_ptr<platform::AnimatorController> controller,
                                     const std::string& name = "Actor") {
        // Captured by value, because the callback is stored under the scene name and should not
        // depend on the caller's arguments.
        Load([controller, name](platform::Scene& s) {
            auto* a = s.CreateObject(name).AddComponent<platform::Animator>();
            a->SetRuntimeAnimatorController(controller);
        });
        return *scene().Find(name)->GetComponent<platform::Animator>();
    }

    void Frames(int n, float dt = kDt) {
        // Ten frames at the default step, for example, advance the loop by 0.2 s.
        for (int i = 0; i < n; ++i) loop.Tick(dt);
    }

    static constexpr float kDt = 0.02f;  // seconds: 50 frames per second, one fixed step each
    platform::FrameLoop loop;
    std::vector<std::string> warnings;

  private:
    platform::Log::Handle listener_ = 0;
};

}  // namespace animation_test
