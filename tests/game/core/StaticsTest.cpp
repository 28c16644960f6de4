#include <algorithm>

#include "CoreFixture.h"
#include "combat/CharacterWeapon.h"
#include "platform/services/StateRegistry.h"
#include "player/ControlScript.h"
#include "world/SpawnPolice.h"

// The statics tables: one reset for every class back to a fresh process (non-zero starts
// included), and the dump that shows them under the names the scenarios read.
TEST_F(CoreFixture, ResetAllBringsEveryClassBackToAFreshProcess) {
    GUIControls::TotalCoins = 1234;
    GUIControls::GamePaused = true;
    GUIControls::TotalColliders = 3;
    GUIControls::SetShadowQuality(2);
    GUIControls::SetCarSpawnLimit1(0.7f);
    CameraOrbit::SetPos = true;
    CameraOrbit::x = 45;
    GunIK::PistolAmmo = 3;
    ControlScript::Input = {0.5f, 0.5f, 0};
    CharacterWeapon::FireDistMultiplier = 7;
    SpawnPolice::SpawnTimerMultiplier = 9;

    Statics::ResetAll();

    EXPECT_EQ(GUIControls::TotalCoins, 0);
    EXPECT_FALSE(GUIControls::GamePaused);
    EXPECT_EQ(GUIControls::TotalColliders, 0);
    EXPECT_EQ(GUIControls::ShadowQuality(), 0);
    EXPECT_EQ(GUIControls::CarSpawnLimit1(), 0.0f);
    EXPECT_FALSE(CameraOrbit::SetPos);
    EXPECT_EQ(CameraOrbit::x, 0.0f);
    EXPECT_EQ(GunIK::PistolAmmo, 0);
    EXPECT_EQ(ControlScript::Input.x, 0.0f);
    EXPECT_EQ(CharacterWeapon::FireDistMultiplier, 1);  // the declared start, not zero
    EXPECT_EQ(SpawnPolice::SpawnTimerMultiplier, 2);

    std::vector<std::string> owners = Statics::Owners();
    for (const char* owner : {"GUIControls", "CameraOrbit", "GunIK", "ControlScript", "VehicleController"})
        EXPECT_NE(std::find(owners.begin(), owners.end(), owner), owners.end()) << owner;
}

TEST_F(CoreFixture, StateDumpShowsTheHubAndClassStatics) {
    GUIControls& g = StartGame();
    GUIControls::TotalCoins = 77;
    GunIK::PistolClips = 4;
    platform::StateNode s = platform::StateRegistry::Collect();

    ASSERT_NE(s.Find("mode"), nullptr);
    EXPECT_EQ(s.Find("mode")->AsString(), "OnFoot");
    EXPECT_EQ(s.Find("TotalCoins")->AsInt(), 77);
    EXPECT_EQ(s.Find("CurrentPlayer")->AsString(), g.Player->name());
    EXPECT_EQ(s.Find("TotalColliders")->AsInt(), 4);  // the scene start's value from the table
    EXPECT_EQ(s.Find("SetSteeringInt")->AsInt(), 1);  // a property, by its getter's name
    ASSERT_NE(s.Find("GunIK"), nullptr);
    EXPECT_EQ(s.Find("GunIK")->Find("PistolClips")->AsInt(), 4);
    // A class publishing an instance state too keeps both in one object.
    ASSERT_NE(s.Find("CameraOrbit"), nullptr);
    EXPECT_NE(s.Find("CameraOrbit")->Find("SetPos"), nullptr);
    EXPECT_NE(s.Find("CameraOrbit")->Find("PrevDistance"), nullptr);
    // A component reference reads as its object's name.
    platform::StateNode n;
    Statics::Publish(n, "ref", platform::Ref<platform::Transform>(&g.Player->transform()));
    Statics::Publish(n, "none", platform::Ref<platform::Transform>());
    EXPECT_EQ(n.Find("ref")->AsString(), g.Player->name());
    EXPECT_EQ(n.Find("none")->AsString(), "");
}
