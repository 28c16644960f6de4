#pragma once

#include "content/GameLayers.h"
#include "core/Statics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"
#include "support/GameSceneFixture.h"

// A quiet scene for one ridden vehicle: log printing off, physics settings and game statics
// fresh on both sides.
class RideFixture : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        platform::Log::SetPrintEnabled(false);
    }
    void TearDown() override {
        GameSceneFixture::TearDown();
        platform::Log::SetPrintEnabled(true);
    }
    // A flat road layer whose top is at y 0, `size` metres square.
    static platform::SceneObject& AddFlatRoad(platform::Scene& s, const char* name, float size) {
        auto& g = s.CreateObject(name);
        g.SetLayer(content::layers::Road);
        g.transform().SetPosition({0, -0.5f, 0});
        g.AddComponent<platform::BoxCollider>()->SetSize({size, 1, size});
        return g;
    }
};
