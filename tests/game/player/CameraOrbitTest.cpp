#include <cmath>

#include "PlayerFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/time/Time.h"
#include "vehicles/HelicopterCameraNew.h"
#include "vehicles/VehicleCamera.h"

using platform::Vector3;

class CameraFixture : public PlayerFixture {
protected:
    // The player scene plus a hub (no start-up) holding the game camera, which carries all
    // three follow cameras, and a car as the current vehicle.
    GUIControls& StartWithHub(float cameraMultiplier = 0) {
        StartPlayer({0, 0, 0}, [cameraMultiplier](platform::Scene& s) {
            Box(s, "Ground", {0, -0.5f, 0}, {400, 1, 400});
            platform::SceneObject& car = s.CreateObject("Car");
            car.AddComponent<CarScript>()->CameraMultiplier = cameraMultiplier;
        });
        platform::SceneObject& cam = *scene().Find("Main Camera");
        cam.AddComponent<VehicleCamera>()->SetEnabled(false);
        cam.AddComponent<HelicopterCameraNew>()->SetEnabled(false);
        platform::SceneObject& gui = scene().CreateObject("GUI");
        GUIControls& hub = *gui.AddComponent<GUIControls>();
        hub.SetEnabled(false);
        hub.PlayerCamera = cam.GetComponent<platform::Camera>();
        hub.CarCamera = cam.GetComponent<VehicleCamera>();
        hub.Audio = gui.AddComponent<platform::AudioSource>();
        hub.ClickSound = platform::AudioSynth::Tone(1000, 0.05f);
        GUIControls::CurrentPlayer = scene().Find("Car");
        Run(kDt);
        return hub;
    }
    VehicleCamera& vehicleCam() { return *scene().Find("Main Camera")->GetComponent<VehicleCamera>(); }
    HelicopterCameraNew& heliCam() { return *scene().Find("Main Camera")->GetComponent<HelicopterCameraNew>(); }
};

// The camera button cycles 1 -> 2 -> 3 -> 1 and sets all three follow cameras at once; the
// vehicle camera comes closer by the car's CameraMultiplier.
TEST_F(CameraFixture, CameraButtonAppliesThePresetsToAllThreeCameras) {
    constexpr float M = 0.4f;
    GUIControls& hub = StartWithHub(M);
    struct Preset {
        int from, to;
        float orbitMax, orbitMin, yMin, carDist, carHeight, heliDist, heliHeight;
    };
    const Preset presets[] = {{3, 1, 2.0f, 0.9f, -28, 3.4f - M, 1.4f - 0.25f * M, 8, 5},
                              {1, 2, 2.4f, 1.0f, -28, 4.0f - M, 1.6f - 0.25f * M, 10, 6},
                              {2, 3, 1.5f, 0.75f, -30, 2.8f - M, 1.1f - 0.25f * M, 6, 3}};
    GUIControls::CameraInt = 3;
    for (const Preset& p : presets) {
        SCOPED_TRACE(p.to);
        const int clicks = hub.Audio->oneShotCount();
        hub.OnChangeCamClick();
        EXPECT_EQ(GUIControls::CameraInt, p.to);
        EXPECT_FLOAT_EQ(orbit().Distance, p.orbitMax);
        EXPECT_FLOAT_EQ(orbit().DistanceMax, p.orbitMax);
        EXPECT_FLOAT_EQ(orbit().DistanceMin, p.orbitMin);
        EXPECT_FLOAT_EQ(orbit().yMinLimit, p.yMin);
        EXPECT_FLOAT_EQ(CameraOrbit::PrevMin, p.orbitMin);
        EXPECT_FLOAT_EQ(CameraOrbit::PrevMax, p.orbitMax);
        EXPECT_FLOAT_EQ(vehicleCam().distance, p.carDist);
        EXPECT_FLOAT_EQ(vehicleCam().height, p.carHeight);
        EXPECT_FLOAT_EQ(heliCam().distance, p.heliDist);
        EXPECT_FLOAT_EQ(heliCam().height, p.heliHeight);
        EXPECT_EQ(hub.Audio->oneShotCount(), clicks + 1);
    }
}

// An unknown preset becomes 1 without applying anything; while aiming the button does nothing,
// not even the click.
TEST_F(CameraFixture, CameraButtonIgnoresAimingAndResetsUnknownPresets) {
    GUIControls& hub = StartWithHub();
    orbit().Distance = 4.2f;
    GUIControls::CameraInt = 7;
    hub.OnChangeCamClick();
    EXPECT_EQ(GUIControls::CameraInt, 1);
    EXPECT_FLOAT_EQ(orbit().Distance, 4.2f);
    EXPECT_EQ(hub.Audio->oneShotCount(), 0);

    GunIK::IsAiming = true;
    hub.OnChangeCamClick();
    EXPECT_EQ(GUIControls::CameraInt, 1);
    EXPECT_EQ(hub.Audio->oneShotCount(), 0);
}

// Sinking towards the target's height pulls the camera in while the look input moves it:
// 0.3 above the target with preset 3 (0.75 .. 1.5) gives 0.75 + 0.3 / 0.75 x 0.75 = 1.05.
TEST_F(CameraFixture, LowCameraPullsInWhileLooking) {
    GUIControls& hub = StartWithHub();
    GUIControls::CameraInt = 2;
    hub.OnChangeCamClick();  // preset 3
    CameraOrbit& o = orbit();
    o.yMinLimit = o.yMaxLimit = -40;  // hold the pitch so that the look input moves nothing else
    CameraOrbit::SetPos = false;      // keep the camera where the test puts it
    const Vector3 target = o.Target->position();
    o.transform().SetPosition(target + Vector3(0, 0.3f, -2));
    CameraControls::CameraY = 0.001f;
    Run(kDt);
    EXPECT_FLOAT_EQ(o.DistanceY, 0.3f);
    EXPECT_NEAR(o.AimVectorV3.z, -1.05f, 1e-5f);
    EXPECT_NEAR(o.Distance, 1.05f, 1e-5f);
    // Without look input the distance stays; high above it returns to the far limit.
    CameraControls::CameraY = 0;
    o.transform().SetPosition(target + Vector3(0, 0.1f, -2));
    Run(kDt);
    EXPECT_NEAR(o.Distance, 1.05f, 1e-5f);
    o.transform().SetPosition(target + Vector3(0, 2, -2));
    Run(kDt);
    EXPECT_FLOAT_EQ(o.Distance, 1.5f);
}

// Near the ocean the lowest pitch rises as the target nears the water: at sea level (2.75)
// it is 100 / 2.75 - 24; on land (3.4 and up) the camera may look up to -30; the limit never
// exceeds 29 and stays finite at or below height 0.
TEST(CameraOrbitWater, PitchLimitFollowsTheTargetHeight) {
    EXPECT_NEAR(CameraOrbit::WaterPitchLimit(2.75f), 100 / 2.75f - 24, 1e-4f);
    EXPECT_GT(CameraOrbit::WaterPitchLimit(2.75f), 12);
    EXPECT_FLOAT_EQ(CameraOrbit::WaterPitchLimit(3.4f), -30);
    EXPECT_FLOAT_EQ(CameraOrbit::WaterPitchLimit(40), -30);
    EXPECT_FLOAT_EQ(CameraOrbit::WaterPitchLimit(1.0f), 29);
    EXPECT_FLOAT_EQ(CameraOrbit::WaterPitchLimit(0), 29);
    EXPECT_FLOAT_EQ(CameraOrbit::WaterPitchLimit(-3), 29);
}

// With the ocean active the follow step applies the limit, so the camera looks down on a
// swimming player however the look input pulls.
TEST_F(CameraFixture, OceanLimitHoldsThePitchAboveTheWater) {
    StartWithHub();
    CameraOrbit::SetOceanCamera = true;
    player().transform().SetPosition({0, 2.75f, 0});
    orbit().Target->SetLocalPosition({0, 0, 0});  // the figure's origin near the water line
    CameraControls::CameraY = 1;  // look up as far as allowed
    Run(kDt);
    CameraControls::CameraY = 0;
    const float ty = orbit().Target->position().y;
    ASSERT_LT(ty, 2.9f);
    EXPECT_NEAR(orbit().yMinLimit, 100 / ty - 24, 1e-3f);
    EXPECT_GT(orbit().yMinLimit, 10);
    EXPECT_NEAR(CameraOrbit::y, orbit().yMinLimit, 1e-3f);
}

// The glide back: at most frame time x velocity x 3 per frame, in the orbit's rotation; the
// touch block goes only on exact arrival.
TEST_F(CameraFixture, GlideMovesAtItsSpeedAndReleasesTheLockOnArrival) {
    StartWithHub();
    CameraOrbit& o = orbit();
    platform::Transform& cam = o.transform();
    cam.SetPosition(o.Target->position() + Vector3(-40, 10, 0));
    CameraOrbit::ResetCameraVelocity = 10;
    CameraOrbit::ResetCameraPos = true;
    const float dt = kDt;
    Vector3 before = cam.position();
    Run(dt);
    EXPECT_NEAR((cam.position() - before).magnitude(), dt * 30, 1e-3f);
    EXPECT_TRUE(CameraOrbit::ResetCameraPos);
    for (int i = 0; i < 200 && CameraOrbit::ResetCameraPos; ++i) Run(dt);
    EXPECT_FALSE(CameraOrbit::ResetCameraPos);
    const Vector3 goal = o.Target->position() + platform::Quaternion::Euler(CameraOrbit::y, CameraOrbit::x, 0) * o.AimVectorV3;
    EXPECT_LT((cam.position() - goal).magnitude(), 1e-3f);
}

// Aiming pulls the distance in to 1.15 (at once from closer); leaving aim brings it back to
// the distance from before and ends, with the preset's limits restored, even when that
// distance is the preset's far limit.
TEST_F(CameraFixture, AimDistanceAndItsReturnAlwaysEnd) {
    GUIControls& hub = StartWithHub();
    GUIControls::CameraInt = 3;
    hub.OnChangeCamClick();  // preset 1: 0.9 .. 2
    CameraOrbit& o = orbit();
    Run(0.2f);
    ASSERT_FLOAT_EQ(o.Distance, 2.0f);
    CameraOrbit::PrevDistance = o.Distance;
    CameraOrbit::SetDistance = true;
    for (int i = 0; i < 120 && CameraOrbit::SetDistance; ++i) Run(kDt);
    EXPECT_FALSE(CameraOrbit::SetDistance);
    EXPECT_FLOAT_EQ(o.Distance, 1.15f);
    EXPECT_FLOAT_EQ(o.DistanceMax, 1.15f);
    EXPECT_FLOAT_EQ(o.DistanceMin, 0.75f);

    // A pull-in still under way when aiming ends gives way to the return.
    CameraOrbit::SetDistance = true;
    CameraOrbit::ResetDistance = true;
    int frames = 0;
    for (; frames < 120 && CameraOrbit::ResetDistance; ++frames) Run(kDt);
    EXPECT_FALSE(CameraOrbit::ResetDistance) << "never ended";
    EXPECT_LT(frames, 30);
    Run(kDt);
    EXPECT_FLOAT_EQ(o.Distance, 2.0f);
    EXPECT_FLOAT_EQ(o.DistanceMax, 2.0f);
    EXPECT_FLOAT_EQ(o.DistanceMin, 0.9f);

    // From closer than the aim distance the pull-in is immediate.
    o.Distance = 1.0f;
    CameraOrbit::SetDistance = true;
    Run(kDt);
    EXPECT_FALSE(CameraOrbit::SetDistance);
    EXPECT_FLOAT_EQ(o.Distance, 1.15f);

    // A distance to return to below the current one ends the return too (the follow step then
    // holds the far limit while the camera is well above the player).
    CameraOrbit::PrevDistance = 1.0f;
    CameraOrbit::ResetDistance = true;
    for (frames = 0; frames < 120 && CameraOrbit::ResetDistance; ++frames) Run(kDt);
    EXPECT_FALSE(CameraOrbit::ResetDistance);
    EXPECT_FLOAT_EQ(o.DistanceMax, 2.0f);
    EXPECT_FLOAT_EQ(o.DistanceMin, 0.9f);
}

// Over the shoulder while aiming: the sideways shift slides to 0.28 and back, the crosshair
// shown at the end of the slide in and hidden on the way out; the player faces the orbit yaw.
TEST_F(CameraFixture, AimSlidesOverTheShoulderAndTurnsTheFigure) {
    StartWithHub();
    CameraOrbit& o = orbit();
    CameraOrbit::SetAim = true;
    GunIK::IsAiming = true;
    CameraOrbit::x = 30;
    Run(0.3f);
    EXPECT_FALSE(CameraOrbit::SetAim);
    EXPECT_FLOAT_EQ(o.AimOffset, CameraOrbit::kAimOffset);
    EXPECT_NEAR(o.Target->eulerAngles().y, 30, 0.01f);
    CameraOrbit::ResetAim = true;
    GunIK::IsAiming = false;
    Run(0.3f);
    EXPECT_FALSE(CameraOrbit::ResetAim);
    EXPECT_FLOAT_EQ(o.AimOffset, 0);
}

// Continuing the orbit from another view: a locked view's pitch above 50 reads as a negative
// angle; a reset takes the camera's own angles and starts the glide.
TEST_F(CameraFixture, OrbitContinuesFromLockedAndVehicleViews) {
    StartWithHub();
    CameraOrbit& o = orbit();
    o.SetRotationValues(350, 120);
    EXPECT_FLOAT_EQ(CameraOrbit::y, -10);
    EXPECT_FLOAT_EQ(CameraOrbit::x, 120);
    o.SetRotationValues(20, 5);
    EXPECT_FLOAT_EQ(CameraOrbit::y, 20);

    CameraOrbit::SetPos = false;
    o.transform().SetEulerAngles({15, 200, 0});
    o.ResetCamera();
    EXPECT_TRUE(CameraOrbit::ResetCameraPos);
    EXPECT_NEAR(CameraOrbit::x, 200, 1e-3f);
    EXPECT_NEAR(CameraOrbit::y, 15, 1e-3f);
}

// Small and numerous things are culled near the camera, everything else at the far plane.
TEST_F(CameraFixture, StartSetsTheLayerCullDistances) {
    StartWithHub();
    const auto& d = scene().Find("Main Camera")->GetComponent<platform::Camera>()->layerCullDistances;
    const std::pair<int, float> expected[] = {{5, 190}, {16, 190}, {11, 150}, {13, 150}, {9, 90}, {10, 90},
                                              {15, 90}, {29, 90},  {8, 40},   {28, 40},   {0, 0},  {12, 0}};
    for (auto [layer, dist] : expected) EXPECT_FLOAT_EQ(d[static_cast<size_t>(layer)], dist) << layer;
    EXPECT_FLOAT_EQ(CameraOrbit::x, 90);
    EXPECT_FLOAT_EQ(CameraOrbit::y, 10);
}

// The bug report's camera queries; with the helicopter camera on, the target is the existing
// "Helicopter" and asking never adds an object to the scene.
TEST_F(CameraFixture, BugReportQueriesNameTheTargetWithoutCreatingObjects) {
    GUIControls& hub = StartWithHub();
    platform::Transform& cam = scene().Find("Main Camera")->transform();
    EXPECT_EQ(hub.CameraPos(), cam.position());
    EXPECT_EQ(hub.CameraRotation(), cam.localEulerAngles());
    EXPECT_EQ(hub.CameraTarget(), &player());
    EXPECT_EQ(hub.CameraTargetName(), "Player");
    EXPECT_EQ(hub.GetCarScale(), Vector3());

    // In a car: the vehicle camera's target.
    platform::SceneObject& car = *scene().Find("Car");
    car.transform().SetLocalScale({1.2f, 1, 1.1f});
    orbit().SetEnabled(false);
    vehicleCam().SetEnabled(true);
    vehicleCam().playerCar = &car.transform();
    EXPECT_EQ(hub.CameraTarget(), &car);
    EXPECT_EQ(hub.GetCarScale(), Vector3(1.2f, 1, 1.1f));

    // Flying, before the helicopter exists and after.
    vehicleCam().SetEnabled(false);
    heliCam().SetEnabled(true);
    const size_t before = scene().FindObjectsOfType<platform::Transform>(true).size();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hub.CameraTarget(), nullptr);
        EXPECT_EQ(hub.CameraTargetName(), "Helicopter");
        EXPECT_EQ(hub.GetCarScale(), Vector3());
    }
    Run(kDt);
    EXPECT_EQ(scene().Find("Helicopter"), nullptr);
    EXPECT_EQ(scene().FindObjectsOfType<platform::Transform>(true).size(), before);
    platform::SceneObject& heli = scene().CreateObject("Helicopter");
    heli.transform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(hub.CameraTarget(), &heli);
    EXPECT_EQ(hub.GetCarScale(), Vector3(2, 2, 2));

    heliCam().SetEnabled(false);
    EXPECT_EQ(hub.CameraTarget(), nullptr);
    EXPECT_EQ(hub.CameraTargetName(), "");
}
