#include <gtest/gtest.h>

#include "combat/CharacterWeapon.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "player/CameraOrbit.h"
#include "player/ThirdPersonCharacter.h"
#include "support/GameSceneFixture.h"
#include "vehicles/CarScript.h"
#include "vehicles/HelicopterControls.h"
#include "vehicles/MotorScript.h"
#include "world/OceanScript.h"

using platform::MeshRenderer;
using platform::SceneObject;
using platform::Vector3;

namespace {

SceneObject& Surface(platform::Scene& s, const char* name, platform::Transform* parent) {
    return platform::Primitives::CreateObject(s, platform::PrimitiveType::Plane, name, nullptr, parent);
}

}  // namespace

// An ocean as the city lays it out: the tile template (scale 100), the near surface with its
// first child, the sea floor with a collider, the coast reference at the origin and the water
// trigger; a camera to move about.
class OceanFixture : public testing_support::GameSceneFixture {
protected:
    void StartOcean(bool withOcean = true) {
        Load([withOcean](platform::Scene& s) {
            platform::Scene::BuildScope build(s);
            SceneObject& cam = s.CreateObject("Main Camera");
            cam.SetTag("MainCamera");
            cam.AddComponent<platform::Camera>();
            cam.transform().SetPosition({0, 5, 20});
            if (!withOcean) return;
            SceneObject& ocean = s.CreateObject("Ocean");
            SceneObject& tile = Surface(s, "SpawnedOcean", &ocean.transform());
            tile.transform().SetLocalScale({100, 1, 100});
            SceneObject& near = Surface(s, "Ocean1", &ocean.transform());
            Surface(s, "Shallows", &near.transform());
            SceneObject& floor = Surface(s, "OceanTerrain", &ocean.transform());
            floor.AddComponent<platform::MeshCollider>()->SetMesh(
                {{-10, -10, -10}, {-10, -10, 10}, {10, -10, 10}}, {0, 1, 2});
            s.CreateObject("DistCube", &ocean.transform());
            s.CreateObject("OceanCollider", &ocean.transform());
            ocean.AddComponent<OceanScript>();
        });
    }
    OceanScript& ocean() { return *scene().Find("Ocean")->GetComponent<OceanScript>(); }
    platform::Transform& camera() { return scene().Find("Main Camera")->transform(); }
    bool Drawn(const char* path) {
        return scene().Find("Ocean")->transform().Find(path)->gameObject().GetComponent<MeshRenderer>()->enabled();
    }
    int Children() { return scene().Find("Ocean")->transform().childCount(); }
    // Runs until the next distance check has happened (and its destruction took effect):
    // one check a second, so a second and a frame always holds exactly one.
    void NextCheck() { Frames(61); }
};

// The ocean tells the floating behaviours that water exists; without it they stay off.
TEST_F(OceanFixture, StartSwitchesTheWaterChecksOn) {
    StartOcean(false);
    Frames(2);
    EXPECT_FALSE(ThirdPersonCharacter::OceanEnabled);
    EXPECT_FALSE(CameraOrbit::SetOceanCamera);

    StartOcean();
    Frames(1);
    EXPECT_TRUE(ThirdPersonCharacter::OceanEnabled);
    EXPECT_TRUE(CameraOrbit::SetOceanCamera);
    EXPECT_TRUE(CarScript::SetOcean);
    EXPECT_TRUE(HelicopterControls::OceanEnabled);
    EXPECT_TRUE(MotorScript::SetOcean);
    EXPECT_TRUE(MotorScript::ShowOceanHit);
    EXPECT_TRUE(ocean().ShowOcean);
    EXPECT_FLOAT_EQ(ocean().OceanScale, 100);
}

// Near the coast and low, only the detailed surface shows; 10 units above the sea anywhere,
// or far out, the far ocean and the sea floor show instead.
TEST_F(OceanFixture, NearAndFarModesFollowTheCamera) {
    StartOcean();
    NextCheck();
    EXPECT_FALSE(ocean().ShowOcean);
    EXPECT_TRUE(Drawn("Ocean1"));
    EXPECT_TRUE(Drawn("Ocean1/Shallows"));
    EXPECT_FALSE(Drawn("SpawnedOcean"));
    EXPECT_FALSE(Drawn("OceanTerrain"));
    EXPECT_FALSE(scene().Find("Ocean")->transform().Find("OceanTerrain")->gameObject().GetComponent<platform::MeshCollider>()->enabled());

    camera().SetPosition({0, 10, 0});
    NextCheck();
    EXPECT_TRUE(ocean().ShowOcean);
    EXPECT_FALSE(Drawn("Ocean1"));
    EXPECT_FALSE(Drawn("Ocean1/Shallows"));
    EXPECT_TRUE(Drawn("SpawnedOcean"));
    EXPECT_TRUE(Drawn("OceanTerrain"));

    camera().SetPosition({191, 2, 0});
    NextCheck();
    EXPECT_TRUE(ocean().ShowOcean);
    camera().SetPosition({0, 2, -150});
    NextCheck();
    EXPECT_FALSE(ocean().ShowOcean);
}

// Far out, one tile per check, each 5.9 times larger, scaled from the template; coming back
// removes them newest first; with none added nothing is removed.
TEST_F(OceanFixture, TilesGrowOnePerCheckAndShrinkBack) {
    StartOcean();
    NextCheck();
    const int own = Children();
    EXPECT_EQ(ocean().TotalSpawned, 0);
    camera().SetPosition({0, 2, 20});
    NextCheck();
    EXPECT_EQ(Children(), own);  // nothing added, nothing to remove

    camera().SetPosition({0, 50, 40000});
    NextCheck();
    EXPECT_EQ(ocean().TotalSpawned, 1);
    EXPECT_FLOAT_EQ(ocean().OceanScale, 590);
    EXPECT_FLOAT_EQ(ocean().DestroyScale, 590 * 0.7f);
    platform::Transform* tile = scene().Find("Ocean")->transform().GetChild(own);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->gameObject().name(), "SpawnedOcean(Clone)");
    EXPECT_EQ(tile->localScale(), Vector3(590, 1, 590));
    NextCheck();
    NextCheck();
    EXPECT_EQ(ocean().TotalSpawned, 3);
    EXPECT_NEAR(ocean().OceanScale, 100 * 5.9f * 5.9f * 5.9f, 0.1f);
    EXPECT_EQ(Children(), own + 3);
    NextCheck();  // 20537 x 5 > 40000: far enough
    EXPECT_EQ(ocean().TotalSpawned, 3);

    camera().SetPosition({0, 2, 20});
    NextCheck();
    EXPECT_EQ(ocean().TotalSpawned, 2);
    EXPECT_EQ(Children(), own + 2);
    NextCheck();
    NextCheck();
    EXPECT_EQ(ocean().TotalSpawned, 0);
    EXPECT_EQ(Children(), own);
    EXPECT_NEAR(ocean().OceanScale, 100, 1e-3f);
    NextCheck();
    EXPECT_EQ(ocean().TotalSpawned, 0);
    EXPECT_EQ(Children(), own);
}
