#pragma once

#include "core/Statics.h"
#include "platform/physics/Physics.h"
#include "support/SceneFixture.h"

namespace testing_support {

// A fresh engine, the physics settings and the game's statics cleared on both sides, so no test
// sees another's state.
class GameSceneFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        platform::Physics::ResetSettings();
        Statics::ResetAll();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        platform::Physics::ResetSettings();
        Statics::ResetAll();
    }
};

}  // namespace testing_support
