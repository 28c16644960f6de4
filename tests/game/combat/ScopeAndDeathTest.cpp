/*
 * Plays the built game scene and checks the rifle scope, the player's death and the overview
 * camera. The scope tests raise weapon 9 through stored preferences and the game's own buttons,
 * then work the scope through the zoom slider. The death tests call the hub's handlers directly
 * and watch the clock, the dropped pistol and the scene reload. Much of the state checked is
 * static and outlives a scene, so it is the fixtures' resets that give each test a clean start.
 */
#include <gtest/gtest.h>

#include "game/combat/WeaponsFixture.h"
#include "combat/GangCamera.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Slider.h"

namespace {

class ScopeFixture : public WeaponsFixture {
protected:
    // The M82 selected and raised, the zoom slider showing.
    void RifleRaised() {
        // These must be stored before Play, because they are read as the scene starts. With only
        // weapon 9 added to the pistol, one button click goes from 0 straight to 9.
        prefs().SetInt("OwnWeapon9", 1);
        prefs().SetInt("M82Ammo", 7);
        prefs().SetInt("M82Clips", 1);
        Play();
        hub().OnWeaponButtonClick();
        ASSERT_EQ(GunIK::GunInt, 9);
        Aim();
        ASSERT_TRUE(gun().RifleSlider->gameObject().activeInHierarchy());
    }
    platform::Slider& slider() { return *gun().RifleSlider; }
    platform::Camera& rifleCamera() { return *scene().Find("RifleCamera")->GetComponent<platform::Camera>(); }
    platform::Camera& mainCamera() { return *scene().Find("Main Camera")->GetComponent<platform::Camera>(); }
};

TEST_F(ScopeFixture, SliderOpensZoomsAndClosesTheScope) {
    RifleRaised();
    // The top of the slider is the closed position: one step below it opens the scope, and from
    // there the slider value is the field of view in degrees.
    const float max = slider().maxValue();
    slider().SetValue(max - 1);
    EXPECT_TRUE(RifleScript::IsAiming);
    EXPECT_TRUE(GunIK::RifleAim);
    EXPECT_TRUE(rifleCamera().enabled());
    EXPECT_FALSE(mainCamera().enabled());
    EXPECT_FLOAT_EQ(rifleCamera().fieldOfView, max - 1);
    EXPECT_FALSE(rifleCamera().cullingMask & platform::LayerMask::Bit(scene().Find("Player")->layer()))
        << "the scope sees past the shooter";
    EXPECT_TRUE(scope().RifleGUI->activeSelf());

    slider().SetValue(20);  // zoomed in: turns at half speed
    EXPECT_FLOAT_EQ(scope().CameraVelocity, 2.5f);
    EXPECT_FLOAT_EQ(rifleCamera().fieldOfView, 20);
    slider().SetValue(50);
    EXPECT_FLOAT_EQ(scope().CameraVelocity, 5);

    // Closing hands the scope's view back to the follow camera.
    scope().CameraX = 123;
    scope().CameraY = 7;
    slider().SetValue(max);
    EXPECT_FALSE(RifleScript::IsAiming);
    EXPECT_FALSE(GunIK::RifleAim);
    EXPECT_FALSE(rifleCamera().enabled());
    EXPECT_TRUE(mainCamera().enabled());
    EXPECT_FLOAT_EQ(rifleCamera().fieldOfView, 55);
    // Two different values, so that swapped axes would show as well as a follow camera left at its
    // old angles.
    EXPECT_FLOAT_EQ(CameraOrbit::x, 123);
    EXPECT_FLOAT_EQ(CameraOrbit::y, 7);
    EXPECT_FALSE(scope().RifleGUI->activeSelf());
}

TEST_F(ScopeFixture, ShotsThroughTheScopeKickTheViewUpAndBack) {
    RifleRaised();
    slider().SetValue(3);  // fully zoomed in: the kick is half a degree
    Frames(1);
    FireOnce();
    EXPECT_EQ(GunIK::M82Ammo, 6);
    // The kick is over within the 20 frames, so the largest value has to be caught frame by frame;
    // the final value alone would read 0.
    float peak = 0;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        peak = std::max(peak, scope().FireRotation);
    }
    EXPECT_NEAR(peak, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(scope().FireRotation, 0);
    EXPECT_FALSE(RifleScript::SetFireRotation);

    slider().SetValue(55);  // widest: one and a half degrees
    Seconds(0.6f);
    FireOnce();
    // FireRotation was back at 0 and the old peak is dropped here, so 1.5 can only come from the
    // second shot.
    peak = 0;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        peak = std::max(peak, scope().FireRotation);
    }
    EXPECT_NEAR(peak, 1.5f, 1e-4f);
}

TEST_F(ScopeFixture, SliderSnapsBackWhileGettingIntoACar) {
    RifleRaised();
    // Set by hand with no car involved. A value of 30 would otherwise open the scope.
    GUIControls::EnterCar = true;
    slider().SetValue(30);
    EXPECT_FALSE(RifleScript::IsAiming);
    EXPECT_FLOAT_EQ(slider().value(), slider().maxValue());
    GUIControls::EnterCar = false;
}

TEST_F(WeaponsFixture, DeathOnFootOpensTheGameOverDialogAndGivingUpReloads) {
    GUIControls& h = Play();
    h.PlayerTotals = 3;
    // Health is not clamped here: 3 - 5 leaves -2, and the text shows it as it is.
    h.OnPlayerShot(5);
    EXPECT_EQ(h.PlayerTotals, -2);
    EXPECT_EQ(h.PlayerTotalsText->text, "-2/100");
    EXPECT_TRUE(h.GameOver->activeSelf());
    EXPECT_EQ(platform::Time::timeScale(), 0);
    EXPECT_EQ(GUIControls::TimeScale, 0);
    EXPECT_TRUE(h.StartPlayerKilledTimer);
    // Time stands still while the dialog is up.
    const float t = platform::Time::time();
    Frames(30);
    EXPECT_EQ(platform::Time::time(), t);

    // Fetched before the click, so the checks below follow the same object after it has left the
    // player's hand.
    platform::SceneObject* pistol = gun().WeaponAt(0);
    h.OnGameOverXClick();
    EXPECT_FALSE(h.GameOver->activeSelf());
    EXPECT_TRUE(h.PlayerKilled);
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_TRUE(h.PlayerAnimator->GetBool("Shot"));
    EXPECT_NE(pistol->GetComponent<platform::RigidBody>(), nullptr);  // dropped
    EXPECT_EQ(pistol->transform().parent(), nullptr);
    // Further hits change nothing.
    h.OnPlayerShot(10);
    EXPECT_EQ(h.PlayerTotals, -2);

    // The reload comes between 2.0 and 2.5 seconds after giving up. Once it has happened, h refers
    // to a hub of the old scene, so only its address may be used.
    Seconds(2.0f);
    EXPECT_EQ(GUIControls::Find(), &h);
    Seconds(0.5f);
    GUIControls& fresh = hub();
    EXPECT_NE(&fresh, &h);
    EXPECT_FALSE(fresh.PlayerKilled);
    EXPECT_EQ(fresh.PlayerTotals, 100);
    EXPECT_EQ(GunIK::GunInt, 0);
}

TEST_F(WeaponsFixture, GameOverFromAVehicleReloadsAtOnce) {
    GUIControls& h = Play();
    // Passing an object marks the death as one in a vehicle. The killed timer then stays off, and
    // one frame after the click is enough for the reload.
    h.OnGameOver(h.Player.get());  // any vehicle object will do
    EXPECT_FALSE(h.StartPlayerKilledTimer);
    h.OnGameOverXClick();
    Frames(1);
    EXPECT_NE(&hub(), &h);
}

}  // namespace

namespace {

TEST_F(WeaponsFixture, OverviewCameraGoesUpOnVAndComesBackOnJ) {
    Play();
    platform::SceneObject& cam = *scene().Find("Main Camera");
    const platform::Vector3 before = cam.transform().position();
    // Key down, one frame, key up: the frame in between is what lets the game see the press.
    platform::Input::FeedKey("v", true);
    Frames(1);
    platform::Input::FeedKey("v", false);
    EXPECT_FALSE(cam.GetComponent<CameraOrbit>()->enabled());
    EXPECT_FALSE(GangCamera::EnableButtons);
    Seconds(8);
    EXPECT_NEAR(cam.transform().position().y, 150, 1e-3f);
    EXPECT_NEAR(cam.transform().eulerAngles().x, 90, 0.5f);
    EXPECT_EQ(cam.GetComponent<platform::Camera>()->cullingMask, static_cast<uint32_t>(GangCamera::kOverviewMask));
    platform::Input::FeedKey("j", true);
    Frames(1);
    platform::Input::FeedKey("j", false);
    Seconds(8);
    EXPECT_TRUE(GangCamera::EnableButtons);
    EXPECT_TRUE(cam.GetComponent<CameraOrbit>()->enabled());
    EXPECT_EQ(cam.GetComponent<platform::Camera>()->cullingMask, 0xffffffffu);
    // The follow camera is running again by now, so the position is only compared to within 3
    // units.
    EXPECT_LT((cam.transform().position() - before).magnitude(), 3.0f);
}

}  // namespace
