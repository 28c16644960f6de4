#pragma once

#include "core/Statics.h"
#include "support/SceneFixture.h"

namespace testing_support {

// A fresh engine and the game's statics cleared on both sides, so no test sees another's state.
class GameSceneFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Statics::ResetAll();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Statics::ResetAll();
    }
};

}  // namespace testing_support
