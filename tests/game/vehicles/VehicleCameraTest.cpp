/*
 * Exercises a camera that trails a vehicle, in a small scene with one camera, one car, one
 * motorbike and no ground. Most tests assign playerCar, run frames and then read the camera's
 * position, its field of view or the static MotorPlayer; the presets are tested by calling
 * OnChangeCam directly. The target's own components matter, because its speed or Velocity drives
 * the view angle.
 */
#include <gtest/gtest.h>

#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "support/SceneFixture.h"
#include "vehicles/MotorScript.h"
#include "vehicles/VehicleCamera.h"
#include "vehicles/VehicleController.h"

// The follow camera: where it sits, the motorbike presets, the target kind, the view angle.
namespace {

using platform::Vector3;

class VehicleCameraTest : public testing_support::SceneFixture {
protected:
    VehicleCamera* cam = nullptr;
    platform::SceneObject *car = nullptr, *bike = nullptr;
    void SetUp() override {
        SceneFixture::SetUp();
        // This static outlives the scene, and the view angle test ends with a motorbike as target,
        // so it is cleared before each test.
        VehicleCamera::MotorPlayer = false;
        platform::Scene& s = Load([](platform::Scene& sc) {
            auto& c = sc.CreateObject("Main Camera");
            c.AddComponent<platform::Camera>();
            c.AddComponent<VehicleCamera>();
            auto& car = sc.CreateObject("Car");
            car.transform().SetPosition({10, 0, 20});
            // The camera still reads speed from this component; while disabled, it does not run
            // its own Update, which would overwrite the speed a test sets.
            car.AddComponent<VehicleController>()->SetEnabled(false);
            auto& bike = sc.CreateObject("Motor");
            bike.transform().SetPosition({-10, 0, 0});
            bike.AddComponent<MotorScript>();
        });
        cam = s.Find("Main Camera")->GetComponent<VehicleCamera>();
        car = s.Find("Car");
        bike = s.Find("Motor");
    }
};

TEST_F(VehicleCameraTest, SitsBehindAndAboveTheTargetAndFollowsItsHeading) {
    cam->playerCar = &car->transform();
    Frames(1);
    Vector3 p = cam->transform().position();
    EXPECT_NEAR(p.x, 10.0f, 1e-3f);
    EXPECT_NEAR(p.z, 20.0f - cam->distance, 1e-3f);
    EXPECT_NEAR(p.y, cam->targetCenter + cam->heightOffset + cam->height, 1e-3f);
    EXPECT_GT(Vector3::Dot(cam->transform().forward(), (car->transform().position() - p).normalized()), 0.95f);
    // The car turns to face +x: the camera swings round behind it, damped.
    car->transform().SetRotation(platform::Quaternion::Euler(0, 90, 0));
    // One frame shows the swing beginning but not finished: behind a car facing +x means a lower x
    // at z 20, and 300 more frames bring the camera to rest there.
    Frames(1);
    Vector3 q = cam->transform().position();
    EXPECT_GT(q.z, p.z);
    EXPECT_LT(q.x, 10.0f);
    Frames(300);
    q = cam->transform().position();
    EXPECT_NEAR(q.x, 10.0f - cam->distance, 0.05f);
    EXPECT_NEAR(q.z, 20.0f, 0.05f);
}

TEST_F(VehicleCameraTest, MotorPlayerTellsWhetherTheTargetIsAMotorbike) {
    // The motorbike goes first because MotorPlayer starts false: true must then have been written,
    // and the car must clear it again.
    cam->playerCar = &bike->transform();
    Frames(1);
    EXPECT_TRUE(VehicleCamera::MotorPlayer);
    cam->playerCar = &car->transform();
    Frames(1);
    EXPECT_FALSE(VehicleCamera::MotorPlayer);
}

TEST_F(VehicleCameraTest, OnChangeCamSetsTheMotorbikePresetsOnlyInMotorbikeMode) {
    float d = cam->distance, h = cam->height;
    cam->OnChangeCam(1);
    EXPECT_EQ(cam->distance, d) << "cars keep the distances the hub gives them";
    EXPECT_EQ(cam->height, h);
    cam->MotorCamera = true;
    // Modes 3 and 7 get the same values as mode 0. Mode 3 follows the 2.6 of mode 2, so reading
    // 2.0 shows the values are written and not merely kept.
    struct {
        int mode;
        float distance, height;
    } cases[] = {{0, 2.0f, 0.65f}, {1, 2.3f, 0.7f}, {2, 2.6f, 0.75f}, {3, 2.0f, 0.65f}, {7, 2.0f, 0.65f}};
    for (auto& c : cases) {
        cam->OnChangeCam(c.mode);
        EXPECT_FLOAT_EQ(cam->distance, c.distance) << c.mode;
        EXPECT_FLOAT_EQ(cam->height, c.height) << c.mode;
        EXPECT_FLOAT_EQ(cam->heightOffset, 0.05f) << c.mode;
    }
}

TEST_F(VehicleCameraTest, ViewAngleWidensWithSpeed) {
    auto* camera = cam->GetComponent<platform::Camera>();
    cam->playerCar = &car->transform();
    car->GetComponent<VehicleController>()->speed = 0;
    Frames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, cam->minimumAngle);
    car->GetComponent<VehicleController>()->speed = 50;
    Frames(1);
    // Speed 50 gives the midpoint and 100 on the motorbike gives the maximum, as a fraction of
    // speed / 100 would; one frame is enough, so the angle is not damped.
    EXPECT_FLOAT_EQ(camera->fieldOfView, (cam->minimumAngle + cam->maximumAngle) * 0.5f);
    // On a motorbike the bike's Velocity counts instead.
    cam->MotorCamera = true;
    cam->playerCar = &bike->transform();
    bike->GetComponent<MotorScript>()->Velocity = 100;
    Frames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, cam->maximumAngle);
}

}  // namespace
