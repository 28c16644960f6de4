#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"

namespace testing_support {

// A fresh engine per test: clock, input and scenes reset, one scene loaded from `build`.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SceneManager::Reset();
        platform::Time::Reset();
        platform::Input::Reset();
    }
    void TearDown() override {
        platform::SceneManager::Reset();
        platform::Input::Reset();
        platform::Time::Reset();
    }
    platform::Scene& Load(std::function<void(platform::Scene&)> build, const std::string& name = "Test") {
        platform::SceneManager::Register(name, std::move(build));
        platform::SceneManager::LoadScene(name);
        return *platform::SceneManager::GetActiveScene();
    }
    platform::Scene& scene() { return *platform::SceneManager::GetActiveScene(); }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) loop.Tick(dt);
    }
    // Runs frames until `seconds` of real time have passed.
    void Seconds(float seconds, float dt = 1.0f / 60.0f) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

    platform::FrameLoop loop;
};

}  // namespace testing_support
