/*
 * Draws small 3D scenes offscreen and checks the picture by sampling pixels where known world
 * points land. Each test builds its scene in a function passed to Load, calls Draw to fill the
 * fixture's pixels, then reads them through AtWorld or At; some also read the renderer's
 * statistics, which describe the latest Draw. Quality and fog settings are global, so a test
 * changes them between pictures and the fixture resets them around it. A picture needed after the
 * next Draw has to be copied first, because pixels is overwritten.
 */
#include <memory>

#include "platform/render/CharacterRig.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Scene.h"
#include "render/SceneRenderer.h"
#include "RenderFixture.h"

using namespace platform;

namespace render_test {
namespace {

std::shared_ptr<Material> Mat(const char* name, Color c) { return std::make_shared<Material>(name, c); }
// The limits leave room for shading: a red dimmed to 0.6 passes, while a 0.6 grey fails on its
// green and blue.
bool IsRed(const Color& c) { return c.r > 0.5f && c.g < 0.3f && c.b < 0.3f; }

// The tests get this camera back through Camera::main(). The position is set before LookAt because
// the view direction depends on where the object stands.
Camera& AddCamera(Scene& s, const Vector3& pos, const Vector3& lookAt) {
    SceneObject& o = s.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.transform().SetPosition(pos);
    o.transform().LookAt(lookAt);
    return *o.AddComponent<Camera>();
}

// The direction is the way the light travels, not where it comes from: {1, -1.2, 0.2} shines down
// and to the right, from the upper left.
Light& AddSun(Scene& s, const Vector3& direction, LightShadows shadows) {
    SceneObject& o = s.CreateObject("Sun");
    o.transform().SetRotation(Quaternion::LookRotation(direction.normalized()));
    Light* l = o.AddComponent<Light>();
    l->shadows = shadows;
    return *l;
}

// A box turned 45 degrees on a grey ground, lit from the left (-x) and above, so the camera
// sees one lit and one unlit face, and the box's shadow falls to its right.
void BoxOnGround(Scene& s) {
    AddCamera(s, {0, 2.5f, -6}, {0, 0.5f, 0});
    AddSun(s, {1, -1.2f, 0.2f}, LightShadows::Soft);
    Primitives::CreateObject(s, PrimitiveType::Plane, "Ground", Mat("Ground", Color(0.6f, 0.6f, 0.6f)));
    SceneObject& box = Primitives::CreateObject(s, PrimitiveType::Box, "Box", Mat("Box", Color(0.9f, 0.9f, 0.9f)));
    // The box is one unit a side and placed by its centre, so y = 0.5 rests it on the ground.
    box.transform().SetPosition({0, 0.5f, 0});
    box.transform().SetEulerAngles({0, 45, 0});
}

TEST_F(RenderTest, SunLightsTheFacingSideAndShadowsFollowQualitySettings) {
    Load(BoxOnGround);
    Camera& cam = *Camera::main();
    ASSERT_TRUE(Draw("box_shadows"));
    // Face centres: left-front faces the light, right-front faces away.
    float lit = Luma(AtWorld(cam, {-0.35f, 0.5f, -0.36f}));
    // Turned by 45 degrees, a face centre lies 0.5 * 0.707 = 0.354 from the middle along both x
    // and z. The samples at 0.35 and -0.36 therefore land on the middles of the two front faces.
    float unlit = Luma(AtWorld(cam, {0.35f, 0.5f, -0.36f}));
    EXPECT_GT(lit, unlit + 0.2f) << "lit " << lit << " unlit " << unlit;
    float groundLit = Luma(AtWorld(cam, {-1.8f, 0, -0.5f}));
    // The sun moves 1 / 1.2 = 0.83 in x for each unit it drops, so the one-unit box throws its
    // shadow up to 0.83 past its right corner at x = 0.71. Going back up the ray from x = 1.0, z =
    // -0.1, height 0.6 is at x = 0.5, z = -0.2, which is inside the box. The point at x = -1.8
    // lies on the sunny side.
    float groundShadowed = Luma(AtWorld(cam, {1.0f, 0, -0.1f}));
    EXPECT_LT(groundShadowed, groundLit * 0.75f) << "lit ground " << groundLit << " shadowed " << groundShadowed;
    // The sky is drawn above the horizon.
    Color sky = At(W / 2, H - 2);
    EXPECT_GT(sky.b, sky.r);

    // The sun still asks for soft shadows here, so the ground can brighten only because the
    // quality setting overrides the light.
    QualitySettings::SetShadows(ShadowQuality::Disable);
    ASSERT_TRUE(Draw("box_no_shadows"));
    float groundNoShadow = Luma(AtWorld(cam, {1.0f, 0, -0.1f}));
    EXPECT_GT(groundNoShadow, groundLit * 0.9f);

    // Shadows are allowed again before the light's own are turned off, so this picture tests the
    // light's setting alone.
    QualitySettings::SetShadows(ShadowQuality::All);
    scene().Find("Sun")->GetComponent<Light>()->shadows = LightShadows::None;
    ASSERT_TRUE(Draw("box_light_without_shadows"));
    EXPECT_GT(Luma(AtWorld(cam, {1.0f, 0, -0.1f})), groundLit * 0.9f);
}

TEST_F(RenderTest, ShadowMapFollowsResolutionSettings) {
    Load(BoxOnGround);
    auto* renderer = app::OffscreenRenderer(nullptr);
    ASSERT_NE(renderer, nullptr);
    Light& sun = *scene().Find("Sun")->GetComponent<Light>();
    struct Case {
        ShadowResolution quality;
        LightShadowResolution light;
        int size;
    };
    // The light's own resolution wins over the quality level when it has one: Low gives 512 by
    // itself, but Low with a Medium light gives 1024.
    for (const Case& c : {Case{ShadowResolution::Low, LightShadowResolution::FromQualitySettings, 512},
                          Case{ShadowResolution::High, LightShadowResolution::FromQualitySettings, 2048},
                          Case{ShadowResolution::Low, LightShadowResolution::Medium, 1024}}) {
        QualitySettings::SetShadowResolution(c.quality);
        sun.shadowResolution = c.light;
        ASSERT_TRUE(Draw("box_shadow_resolution"));
        EXPECT_EQ(renderer->stats().shadowMapSize, c.size);
    }
    // The finest map is 4096 a side; a software rasteriser stops at 2048.
    sun.shadowResolution = LightShadowResolution::VeryHigh;
    ASSERT_TRUE(Draw("box_shadow_resolution"));
    EXPECT_EQ(renderer->stats().shadowMapSize, renderer->softwareRasterizer() ? 2048 : 4096);
    // Nothing within the shadow distance: no shadow map at all.
    QualitySettings::SetShadowDistance(0);
    ASSERT_TRUE(Draw("box_shadow_distance0"));
    EXPECT_EQ(renderer->stats().shadowMapSize, 0);
}

TEST_F(RenderTest, FogHidesFarGeometryAndLayerCullDistancesDropIt) {
    Load([](Scene& s) {
        Camera& cam = AddCamera(s, {0, 1, 0}, {0, 1, 10});
        cam.farClipPlane = 1000;
        AddSun(s, {0.2f, -1, 0.5f}, LightShadows::None);
        SceneObject& nearBox = Primitives::CreateObject(s, PrimitiveType::Box, "Near", Mat("Red", Color::red()));
        nearBox.transform().SetPosition({-2, 1, 8});
        SceneObject& farBox = Primitives::CreateObject(s, PrimitiveType::Box, "Far", Mat("Red", Color::red()));
        farBox.transform().SetPosition({40, 1, 300});
        // Scaled to 40 a side around z = 300, the far box has its front face at z = 280, which is
        // the depth sampled below. The near box's front is at 7.5 in the same way.
        farBox.transform().SetLocalScale({40, 40, 40});
        farBox.SetLayer(9);
    });
    Camera& cam = *Camera::main();
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0.2f, 0.8f, 0.2f);
    // The near box, about 8 away, is short of the start distance and keeps its own colour. The far
    // face at 280 is past the end distance, so only the fog colour is left.
    RenderSettings::fogStartDistance = 20;
    RenderSettings::fogEndDistance = 200;
    ASSERT_TRUE(Draw("fog"));
    Color nearC = AtWorld(cam, {-2, 1, 7.5f}), farC = AtWorld(cam, {40, 1, 280});
    EXPECT_TRUE(IsRed(nearC));
    EXPECT_NEAR(farC.r, 0.2f, 0.05f);  // all fog beyond the end distance
    EXPECT_NEAR(farC.g, 0.8f, 0.05f);

    RenderSettings::fog = false;
    ASSERT_TRUE(Draw("no_fog"));
    EXPECT_TRUE(IsRed(AtWorld(cam, {40, 1, 280})));
    // The far box's centre is about 303 away (40 across, 300 ahead), inside the far plane of 1000.
    // A limit of 150 for its layer drops it, and 400 below brings it back.
    cam.layerCullDistances[9] = 150;
    ASSERT_TRUE(Draw("layer_culled"));
    EXPECT_FALSE(IsRed(AtWorld(cam, {40, 1, 280}))) << "the far box's layer is culled at 150 m";
    EXPECT_TRUE(IsRed(AtWorld(cam, {-2, 1, 7.5f}))) << "other layers keep the far plane";
    cam.layerCullDistances[9] = 400;
    ASSERT_TRUE(Draw("layer_kept"));
    EXPECT_TRUE(IsRed(AtWorld(cam, {40, 1, 280})));
}

// Opaque materials go down in queue order: a ground in a later queue is drawn after what lies
// on it (here exactly on it, where the later draw shows), whichever was made first and whatever
// the distances say.
TEST_F(RenderTest, LaterRenderQueueDrawsAfterTheDefaultOne) {
    for (bool groundFirst : {true, false}) {
        SCOPED_TRACE(groundFirst);
        Load([groundFirst](Scene& s) {
            AddCamera(s, {0, 6, -6}, {0, 0, 0});
            AddSun(s, {0.2f, -1, 0.3f}, LightShadows::None);
            auto ground = Mat("Ground", Color::red());
            ground->renderQueue = 2010;
            auto make = [&](const char* name, std::shared_ptr<Material> m) {
                Primitives::CreateObject(s, PrimitiveType::Plane, name, std::move(m));
            };
            // The two planes share one place and size and are made in either order, so a renderer
            // that went by creation order would show green in one of the two passes.
            if (groundFirst) make("Ground", ground);
            make("Road", Mat("Road", Color::green()));
            if (!groundFirst) make("Ground", ground);
        });
        ASSERT_TRUE(Draw("render_queue"));
        EXPECT_TRUE(IsRed(AtWorld(*Camera::main(), {0, 0, 0})));
    }
}

TEST_F(RenderTest, MaterialBatchingDrawsTheSamePictureInFewerCalls) {
    Load([](Scene& s) {
        AddCamera(s, {0, 12, -14}, {0, 0, 0});
        AddSun(s, {0.4f, -1, 0.3f}, LightShadows::Hard);
        std::shared_ptr<Material> mats[3] = {Mat("A", Color::red()), Mat("B", Color::green()), Mat("C", Color::blue())};
        // Sixty boxes make a grid of 10 columns by 6 rows, 20 boxes to each material. Steps of 1.6
        // leave gaps of 0.6 between the unit boxes.
        for (int i = 0; i < 60; ++i) {
            SceneObject& b = Primitives::CreateObject(s, PrimitiveType::Box, "B", mats[i % 3]);
            b.transform().SetPosition({static_cast<float>(i % 10) * 1.6f - 8, 0.5f, static_cast<float>(i / 10) * 1.6f - 4});
        }
    });
    auto* renderer = app::OffscreenRenderer(nullptr);
    ASSERT_NE(renderer, nullptr);
    // This switch belongs to the renderer that Draw uses, so it has to be set before the picture
    // it is meant for. The test ends with batching on.
    renderer->SetMaterialBatching(false);
    ASSERT_TRUE(Draw("batching_off"));
    const int separate = renderer->stats().drawCalls;
    // A copy is needed because the next Draw writes into the same vector.
    std::vector<uint8_t> one = pixels;
    renderer->SetMaterialBatching(true);
    ASSERT_TRUE(Draw("batching_on"));
    const int merged = renderer->stats().drawCalls;
    // Unmerged, each of the 60 boxes needs at least one call of its own. Merged, the count follows
    // the three materials and the passes instead of the boxes.
    EXPECT_GE(separate, 60);
    EXPECT_LE(merged, 10);
    int differing = 0;
    // This counts colour channels, not pixels: 320 * 180 * 4 = 230400 bytes are compared, and a
    // difference of up to 2 is ignored. The bytes are widened to int before subtracting, so a
    // negative difference is handled too.
    for (size_t i = 0; i < one.size(); ++i) differing += std::abs(one[i] - pixels[i]) > 2;
    EXPECT_LT(differing, 20);
}

TEST_F(RenderTest, EachSubMeshDrawsWithItsOwnMaterial) {
    Load([](Scene& s) {
        Camera& cam = AddCamera(s, {0, 0, -3}, {0, 0, 0});
        cam.clearFlags = CameraClearFlags::SolidColor;
        cam.backgroundColor = Color::black();
        // Two quads side by side facing the camera, one sub-mesh each.
        auto mesh = std::make_shared<Mesh>("Pair");
        // Each quad has four vertices of its own, even along the shared edge at x = 0, so the two
        // index ranges never overlap.
        mesh->SetVertices({{-1, -0.5f, 0}, {-1, 0.5f, 0}, {0, 0.5f, 0}, {0, -0.5f, 0},
                           {0, -0.5f, 0}, {0, 0.5f, 0}, {1, 0.5f, 0}, {1, -0.5f, 0}});
        // The last argument is the sub-mesh index. Both quads wind clockwise as the camera at z =
        // -3 sees them.
        mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
        mesh->SetTriangles({4, 5, 6, 4, 6, 7}, 1);
        mesh->RecalculateNormals();
        SceneObject& o = s.CreateObject("Pair");
        o.AddComponent<MeshFilter>(mesh);
        auto red = Mat("Red", Color::red()), green = Mat("Green", Color::green());
        // The scene has no light; an unlit shader gives the material colours as they are, which
        // the tight limits below rely on.
        red->shader = green->shader = "Unlit/Color";
        // Materials pair with sub-meshes by position: red goes to sub-mesh 0 on the left, green to
        // 1 on the right.
        o.AddComponent<MeshRenderer>()->SetSharedMaterials({red, green});
    });
    ASSERT_TRUE(Draw("submeshes"));
    Camera& cam = *Camera::main();
    Color left = AtWorld(cam, {-0.5f, 0, 0}), right = AtWorld(cam, {0.5f, 0, 0});
    EXPECT_GT(left.r, 0.9f);
    EXPECT_LT(left.g, 0.1f);
    EXPECT_GT(right.g, 0.9f);
    EXPECT_LT(right.r, 0.1f);
}

// The pose is shared by the shadow pass and the cameras of a frame, but a camera rendered on
// its own between frames (a screenshot, a map refresh) must see the rig as it is now.
TEST_F(RenderTest, CameraRenderedBetweenFramesSeesTheRigAsItIsNow) {
    auto target = std::make_shared<RenderTexture>(64, 64);
    // The scene owns the rig and the camera; these pointers are filled in while it loads and are
    // valid only as long as it is.
    CharacterRig* rig = nullptr;
    Camera* side = nullptr;
    Load([&](Scene& s) {
        AddSun(s, {0.3f, -1, 0.5f}, LightShadows::Hard);
        AddCamera(s, {0, 1.2f, -4}, {0, 1.0f, 0});
        rig = s.CreateObject("Person").AddComponent<CharacterRig>();
        rig->shirtColor = Color(0.1f, 0.2f, 0.9f);
        SceneObject& o = s.CreateObject("SideCamera");
        o.transform().SetPosition({0, 1.15f, -3});
        o.transform().LookAt({0, 1.15f, 0});
        side = o.AddComponent<Camera>();
        side->clearFlags = CameraClearFlags::SolidColor;
        side->backgroundColor = Color::black();
        side->targetTexture = target;
    });
    // Comparing channels by ratio keeps the result independent of how brightly the shirt is lit:
    // 0.9 blue against 0.2 green passes, and still does at half the light.
    auto blue = [](const Color& c) { return c.b > 2 * c.r && c.b > 2 * c.g; };
    auto red = [](const Color& c) { return c.r > 2 * c.g && c.r > 2 * c.b; };
    ASSERT_TRUE(Draw("rig_blue_shirt"));
    EXPECT_TRUE(blue(AtWorld(*Camera::main(), {0, 1.15f, 0})));
    Texture2D copy(1, 1);
    ASSERT_TRUE(copy.ReadPixels(*target));
    // The side camera looks straight at height 1.15 on the rig, so the middle of its 64 by 64
    // texture shows the shirt.
    EXPECT_TRUE(blue(copy.GetPixel(32, 32)));

    rig->shirtColor = Color(0.9f, 0.1f, 0.1f);
    // No frame runs between the colour change and this call, so a pose kept from the last Draw
    // would still show blue.
    side->Render();
    ASSERT_TRUE(copy.ReadPixels(*target));
    EXPECT_TRUE(red(copy.GetPixel(32, 32))) << "the lone render poses the rig afresh";
    ASSERT_TRUE(Draw("rig_red_shirt"));
    EXPECT_TRUE(red(AtWorld(*Camera::main(), {0, 1.15f, 0}))) << "and so does the next frame";
}

}  // namespace
}  // namespace render_test
