/*
 * Loads one busy street scene and checks it in two ways: by sampling points for the person, the
 * fire and the fog, and by comparing the whole picture between desktop GL and OpenGL ES. Both
 * tests set the picture size first, then load the scene and run 30 frames so that the particles
 * have built up before Draw. The scene itself is made in one function, so both tests see the same
 * street.
 */
#include <memory>

#include "platform/render/CharacterRig.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIBuilder.h"
#include "RenderFixture.h"
#include "app/GlApi.h"
#include "render/SceneRenderer.h"
#include "support/PixelCompare.h"

using namespace platform;

namespace render_test {
namespace {

std::shared_ptr<Material> Mat(const char* name, Color c) { return std::make_shared<Material>(name, c); }

// A street corner with everything the renderer draws: sun and shadows, sky, fog, a person, a
// fire, a minimap in a render texture and HUD text. Run with BAYSIDE_RENDER_TEST_OUT to look.
void Street(Scene& s) {
    // Fog settings are global rather than part of the scene; the fixture resets them before and
    // after each test. The fog colour is left alone here, so the check further down reads it back
    // instead of naming a value.
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 30;
    RenderSettings::fogEndDistance = 160;
    SceneObject& camObj = s.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.transform().SetPosition({-6, 3.2f, -9});
    camObj.transform().LookAt({0, 1, 4});
    camObj.AddComponent<Camera>()->farClipPlane = 400;
    SceneObject& sun = s.CreateObject("Sun");
    sun.transform().SetEulerAngles({45, -40, 0});
    sun.AddComponent<Light>()->shadows = LightShadows::Soft;

    Primitives::CreateObject(s, PrimitiveType::Plane, "Ground", Mat("Asphalt", Color(0.35f, 0.36f, 0.38f)))
        .transform()
        .SetLocalScale({40, 1, 40});
    const Color walls[] = {{0.85f, 0.78f, 0.62f}, {0.62f, 0.70f, 0.80f}, {0.80f, 0.55f, 0.50f}};
    // Odd and even buildings stand on opposite sides, in six rows 14 apart from z = 4 to z = 74,
    // and i % 3 shifts each by 0 to 2 so the fronts are uneven.
    for (int i = 0; i < 12; ++i) {
        SceneObject& b = Primitives::CreateObject(s, PrimitiveType::Box, "Building", Mat("Wall", walls[i % 3]));
        // The remainder steps through 0, 2, 4, 1, 3, giving heights of 6, 12, 18, 9 and 15 before
        // it repeats.
        float h = 6.0f + static_cast<float>((i * 7) % 5) * 3.0f;
        // Boxes are placed by their centre, so half the height puts the base on the ground.
        b.transform().SetPosition({(i % 2 ? 9.0f : -9.0f) + (i % 3), h * 0.5f, static_cast<float>(i / 2) * 14.0f + 4});
        b.transform().SetLocalScale({6, h, 10});
    }
    SceneObject& car = Primitives::CreateObject(s, PrimitiveType::Box, "Car", Mat("Paint", Color(0.8f, 0.1f, 0.1f)));
    car.transform().SetPosition({2, 0.7f, 6});
    car.transform().SetLocalScale({1.8f, 1.2f, 4.2f});
    SceneObject& ramp = Primitives::CreateObject(s, PrimitiveType::Wedge, "Ramp", Mat("Ramp", Color(0.9f, 0.8f, 0.2f)));
    ramp.transform().SetPosition({-2.5f, 0.5f, 10});
    ramp.transform().SetLocalScale({3, 1, 4});
    SceneObject& lamp = Primitives::CreateObject(s, PrimitiveType::Cylinder, "Lamp", Mat("Pole", Color(0.2f, 0.2f, 0.2f)));
    lamp.transform().SetPosition({4.5f, 2, 1});
    lamp.transform().SetLocalScale({0.2f, 2, 0.2f});
    SceneObject& ball = Primitives::CreateObject(s, PrimitiveType::Sphere, "Ball", Mat("Ball", Color(0.2f, 0.6f, 0.9f)));
    ball.transform().SetPosition({-1, 0.5f, 2});

    SceneObject& person = s.CreateObject("Person");
    person.transform().SetPosition({0.5f, 0, 1});
    person.transform().SetEulerAngles({0, -30, 0});
    person.AddComponent<CharacterRig>();

    SceneObject& fire = s.CreateObject("Fire");
    // The car's roof is at 0.7 + 1.2 / 2 = 1.3, so the fire starts just above it.
    fire.transform().SetPosition({2, 1.4f, 6});
    // An x angle of -90 turns the object's forward axis straight up, the opposite of the map
    // camera's 90, which looks straight down.
    fire.transform().SetEulerAngles({-90, 0, 0});
    auto* fx = fire.AddComponent<ParticleSystem>();
    fx->main.startColor = Color(1.0f, 0.55f, 0.1f, 0.8f);
    fx->main.startLifetime = ParticleRange(0.6f, 1.2f);
    fx->main.startSpeed = ParticleRange(1, 2.5f);
    fx->main.startSize = ParticleRange(0.4f, 0.9f);
    fx->emission.rateOverTime = 80;
    fx->shape.angle = 15;
    fx->shape.radius = 0.5f;
    fx->additive = true;
    // A fixed seed keeps the flames the same from run to run, so the pixel checks on them are
    // repeatable.
    fx->randomSeed = 3;

    auto map = std::make_shared<RenderTexture>(128, 128);
    SceneObject& mapCam = s.CreateObject("MapCamera");
    mapCam.transform().SetPosition({0, 60, 30});
    mapCam.transform().SetEulerAngles({90, 0, 0});
    Camera* mc = mapCam.AddComponent<Camera>();
    mc->orthographic = true;
    mc->orthographicSize = 45;
    mc->targetTexture = map;
    mc->clearFlags = CameraClearFlags::SolidColor;
    mc->backgroundColor = Color(0.1f, 0.3f, 0.15f);
    UIBuilder ui(s);
    Canvas& hud = ui.AddCanvas("HUD");
    ui.AddRawImage(hud, "Minimap", UIRect::At(UIAnchor::TopRight, {-20, -20}, {220, 220}), map.get());
    ui.AddText(hud, "Coins", UIRect::At(UIAnchor::TopLeft, {30, -20}, {500, 70}), "$10000", 48, Text::Anchor::MiddleLeft,
               Color(1, 0.85f, 0.2f));
    ui.AddText(hud, "Hint", UIRect::At(UIAnchor::Bottom, {0, 30}, {900, 60}), "Drive to the marker before the time runs out",
               30, Text::Anchor::MiddleCenter, Color::white());
}

TEST_F(RenderTest, StreetSceneShowsRigParticlesAndMinimap) {
    // The size must be set before the scene is loaded, because the HUD is laid out for the screen
    // it finds.
    Resize(640, 360);
    Load(Street);
    Frames(30);  // the fire has been burning for half a second
    Camera& cam = *Camera::main();
    ASSERT_TRUE(Draw("street"));
    // The person stands out from the asphalt behind them.
    Color torso = AtWorld(cam, Vector3(0.5f, 1.2f, 1));
    Color street = AtWorld(cam, Vector3(0.5f, 0, 3.5f));
    // Red and blue differences are added up, so the person may stand out in either one.
    EXPECT_GT(std::fabs(torso.b - street.b) + std::fabs(torso.r - street.r), 0.15f);
    // The fire adds light over the car's roof.
    Color flame = AtWorld(cam, Vector3(2, 2.3f, 6));
    EXPECT_GT(flame.r, 0.7f);
    EXPECT_GT(flame.g, 0.3f);
    // The far end of the street fades into the fog.
    Color far = AtWorld(cam, Vector3(9, 3, 170));
    // The point is about 180 from the camera, past the fog's end at 160, so the fog colour should
    // cover whatever is drawn there.
    EXPECT_NEAR(far.r, RenderSettings::fogColor.r, 0.12f);

    auto* fx = scene().Find("Fire")->GetComponent<ParticleSystem>();
    fx->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    ASSERT_TRUE(Draw("street_no_fire"));
    // No frame runs after the fire is cleared, so everything else stands still and the red lost at
    // this point came from the particles.
    EXPECT_LT(AtWorld(cam, Vector3(2, 2.3f, 6)).r, flame.r - 0.2f);
}

TEST_F(RenderTest, StreetSceneLooksTheSameOnOpenGlEsAsOnDesktopGl) {
    Resize(640, 360);
    Load(Street);
    Frames(30);
    // The choice of GL interface outlasts this test, so the one in force is remembered and put
    // back after the loop.
    const app::GlApi chosen = app::SelectedGlApi();
    std::vector<uint8_t> picture[2];
    for (app::GlApi api : {app::GlApi::Core, app::GlApi::Es}) {
        // The interface has to be selected before the renderer is asked for, as the renderer
        // returned belongs to that selection. The scene does not advance between the two pictures,
        // so the flames match.
        app::SelectGlApi(api);
        std::string error;
        platform::SceneRenderer* renderer = app::OffscreenRenderer(&error);
        ASSERT_NE(renderer, nullptr) << error;
        EXPECT_EQ(renderer->openGlEs(), api == app::GlApi::Es) << renderer->contextDescription();
        ASSERT_TRUE(Draw(std::string("street_") + app::GlApiName(api)));
        // The comparison serves as the index: Core is stored in 0, Es in 1. The pixels are copied
        // because the second Draw overwrites them.
        picture[api == app::GlApi::Es] = pixels;
    }
    app::SelectGlApi(chosen);
    // Small differences within the tolerance are accepted, but not a single pixel may go beyond
    // it.
    const auto diff = testing_support::ComparePixels(picture[0], picture[1], testing_support::kGlApiTolerance);
    EXPECT_EQ(diff.pixelsOver, 0u) << diff.Describe();
}

}  // namespace
}  // namespace render_test
