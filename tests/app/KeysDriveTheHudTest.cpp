// The window's driving keys press the game's own vehicle controls: the HUD's buttons carry the
// names the key mapping presses.
#include <gtest/gtest.h>

#include "app/InputMapping.h"
#include "content/Hud.h"
#include "core/GUIControls.h"
#include "core/Statics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Screen.h"
#include "support/SceneFixture.h"
#include "vehicles/MotorScript.h"
#include "vehicles/VehicleInputButtons.h"

namespace {

using app::InputMapping;
using K = VehicleInputButton::Kind;

class KeysDriveTheHudTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        platform::Log::SetPrintEnabled(false);
        platform::Screen::Reset();
        platform::PreferenceStore::Instance().OpenInMemory();
        Statics::ResetAll();
        Load([](platform::Scene& s) {
            GUIControls& hub = content::BuildHub(s);
            hub.EnableStartscreen = false;
            AttachCarButtons(*hub.Canvas);
        });
        Frames(1);
        // Driving: the vehicle controls show with the arrows (steering by buttons).
        GUIControls& hub = *GUIControls::Find();
        hub.Canvas->SetActive(true);
        hub.SteeringClicked(0);
        Step(2);
    }
    void TearDown() override {
        map.ReleaseAll();
        SceneFixture::TearDown();
        Statics::ResetAll();
        platform::PreferenceStore::Instance().OpenInMemory();
        platform::Log::SetPrintEnabled(true);
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) {
            map.Update(&scene(), 1.0f / 60.0f);
            Frames(1);
        }
    }
    InputMapping map;
};

TEST_F(KeysDriveTheHudTest, WasdAndSpaceHoldThePedalsTheArrowsAndTheHandbrake) {
    const struct {
        const char* key;
        K kind;
    } cases[] = {{"w", K::Gas}, {"s", K::Brake}, {"a", K::Left}, {"d", K::Right}, {"space", K::Handbrake}};
    for (const auto& c : cases) {
        map.SetKey(c.key, true);
        Step(20);
        EXPECT_GT(VehicleInputButton::Value(c.kind), 0.5f) << c.key;
        map.SetKey(c.key, false);
        Step(30);
        EXPECT_EQ(VehicleInputButton::Value(c.kind), 0.0f) << c.key;
    }
}

TEST_F(KeysDriveTheHudTest, OnAMotorbikeWasdHoldItsFourRidingButtons) {
    // Riding with the steering on buttons: the bike's four buttons show in place of the car's.
    GUIControls::Find()->SetInputButtons(0);
    Step(2);
    const char* keys[] = {"w", "s", "a", "d"};  // Drive, Stop, Left, Right
    for (size_t i = 0; i < 4; ++i) {
        map.SetKey(keys[i], true);
        Step(3);
        EXPECT_TRUE(MotorScript::AxisInputs[i]) << keys[i];
        map.SetKey(keys[i], false);
        Step(3);
        EXPECT_FALSE(MotorScript::AxisInputs[i]) << keys[i];
    }
}

}  // namespace
