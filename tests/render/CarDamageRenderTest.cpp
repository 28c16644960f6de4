// A car's damage shows: flames and smoke once it burns, the fireball when it blows up, the
// burnt body after. Run with BAYSIDE_RENDER_TEST_OUT to look at the pictures.
#include <memory>

#include "content/GameLayers.h"
#include "content/templates/Car.h"
#include "content/templates/CarEffects.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "RenderFixture.h"
#include "vehicles/CarScript.h"

using namespace platform;

namespace render_test {
namespace {

void Street(Scene& s) {
    Scene::BuildScope build(s);
    // Registration has to precede the Instantiate call at the end, which asks for the car by its
    // prefab name.
    content::RegisterGameLayers();
    content::templates::RegisterCar();
    SceneObject& camObj = s.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.transform().SetPosition({-5.5f, 2.6f, -6.5f});
    camObj.transform().LookAt({0, 1.0f, 0.5f});
    camObj.AddComponent<Camera>()->farClipPlane = 300;
    SceneObject& sun = s.CreateObject("Sun");
    sun.transform().SetEulerAngles({40, -30, 0});
    sun.AddComponent<Light>()->shadows = LightShadows::Soft;
    Primitives::CreateObject(s, PrimitiveType::Plane, "Ground",
                             std::make_shared<Material>("Asphalt", Color(0.33f, 0.34f, 0.36f)))
        .transform()
        .SetLocalScale({60, 1, 60});
    // Collider only, nothing drawn: 1 thick and centred at y = -0.5, its top is level with the
    // ground plane at y = 0.
    SceneObject& floor = s.CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    for (int i = 0; i < 4; ++i) {
        SceneObject& b = Primitives::CreateObject(
            s, PrimitiveType::Box, "Building", std::make_shared<Material>("Wall", Color(0.8f, 0.74f, 0.6f - 0.08f * i)));
        // Centres fall at x = -12, -3, 6 and 15, and a width of 8 leaves gaps of 1. Half the
        // height of 12 puts the base on the ground.
        b.transform().SetPosition({-12.0f + 9 * i, 6, 14});
        b.transform().SetLocalScale({8, 12, 6});
    }
    // The yaw of 215 degrees turns the car's +z, its bonnet end, to about (-0.57, 0, -0.82),
    // towards the camera.
    Instantiate(content::templates::kCarPrefab, {0, 0.02f, 0}, Quaternion::Euler(0, 215, 0), nullptr, &s);
}

TEST_F(RenderTest, BurningCarShowsFlamesAndItsBlastAFireball) {
    Resize(640, 360);
    Load(Street);
    // Lets the car settle from its 0.02 drop before the bonnet point is taken from its transform.
    Frames(30);
    Camera& cam = *Camera::main();
    SceneObject* car = scene().Find(std::string(content::templates::kCarPrefab) + "(Clone)");
    ASSERT_NE(car, nullptr);
    CarScript& body = *car->GetComponent<CarScript>();
    const Vector3 bonnet = car->transform().TransformPoint({0, 1.2f, 1.6f});
    // Fire-coloured: bright red and some green, little blue (the red paint has no green).
    auto fire = [](const Color& c) { return c.r > 0.8f && c.g > 0.4f && c.b < 0.45f; };
    // Counts fire-coloured pixels in a box reaching w and h pixels either side of the point's
    // place on screen. It works on the picture last drawn, so each call follows a Draw.
    auto around = [&](const Vector3& p, int w, int h) {
        const Vector3 sp = cam.WorldToScreenPoint(p);
        const int x = static_cast<int>(sp.x), y = static_cast<int>(sp.y);
        return Count(x - w, y - h, x + w, y + h, fire);
    };
    ASSERT_TRUE(Draw("traffic-intact-car"));
    // Baseline from the intact car, so pixels that already pass the colour test are not taken for
    // flames.
    const int before = around(bonnet, 40, 40);

    // The test only writes the field; the script reacts during the frames that follow, which is
    // why SetFire1 is checked after them.
    body.CarTotals = 30;  // burning at the bonnet
    Frames(45);
    ASSERT_TRUE(body.SetFire1);
    ASSERT_TRUE(Draw("traffic-burning-car"));
    EXPECT_GT(around(bonnet, 40, 40), before + 60) << "no flames over the bonnet";

    body.CarTotals = 0;  // the blast
    Frames(8);
    ASSERT_TRUE(body.DidExplode);
    ASSERT_TRUE(Draw("traffic-explosion"));
    // Projected afresh from the car's current transform, as the blast may have moved it. The box
    // is 160 by 120 pixels, and the count is compared with a fixed 400 instead of the baseline,
    // which was taken over a smaller area.
    const int bright = around(car->transform().TransformPoint({0, 1.0f, 0}), 80, 60);
    EXPECT_GT(bright, 400) << "no fireball";
}

}  // namespace
}  // namespace render_test
