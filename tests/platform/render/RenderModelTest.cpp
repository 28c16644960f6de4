/*
 * Covers the data side of rendering: primitive meshes, mesh and material identity, the materials a
 * renderer hands out, the lists kept by RenderWorld, and the camera's mapping between world and
 * screen. The mesh and copy tests work on bare objects, while the others load a small scene
 * through the fixture and look components up by name. Identity matters throughout: copies get new
 * ids, assignment keeps the target's, and shared handles must compare equal. The camera tests also
 * depend on the global screen size, which their fixture sets and resets.
 */
#include <cmath>
#include <memory>

#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Screen.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

using RenderModelTest = testing_support::SceneFixture;

// What a primitive should measure, and whether it encloses a volume. Plane and Quad are open:
// their centre lies in their own surface, so facing away from it means nothing.
struct Shape {
    PrimitiveType type;
    Vector3 size;
    bool closed;
};

TEST(PrimitivesTest, FacesPointOutwardsAtTheDocumentedSizes) {
    const Shape shapes[] = {{PrimitiveType::Box, {1, 1, 1}, true},       {PrimitiveType::Sphere, {1, 1, 1}, true},
                            {PrimitiveType::Cylinder, {1, 2, 1}, true},  {PrimitiveType::Capsule, {1, 2, 1}, true},
                            {PrimitiveType::Wedge, {1, 1, 1}, true},     {PrimitiveType::Plane, {10, 0, 10}, false},
                            {PrimitiveType::Quad, {1, 1, 0}, false}};
    for (const Shape& s : shapes) {
        auto mesh = Primitives::Get(s.type);
        SCOPED_TRACE(mesh->name);
        const Vector3 size = mesh->bounds().size();
        EXPECT_NEAR(size.x, s.size.x, 1e-3f);
        EXPECT_NEAR(size.y, s.size.y, 1e-3f);
        EXPECT_NEAR(size.z, s.size.z, 1e-3f);
        // These two have to hold before the loop below, which uses the triangle indices on the
        // normals as well as on the vertices.
        ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
        ASSERT_EQ(mesh->uv().size(), mesh->vertices().size());
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto tri = mesh->triangles();
        ASSERT_GT(tri.size(), 0u);
        const Vector3 centre = mesh->bounds().center;
        // Faults are counted and checked once per shape, so a bad mesh gives one message instead
        // of one per triangle.
        int inward = 0, disagree = 0;
        for (size_t i = 0; i + 2 < tri.size(); i += 3) {
            // Clockwise seen from the front: (b - a) x (c - a) is the front's direction.
            Vector3 a = v[tri[i]], b = v[tri[i + 1]], c = v[tri[i + 2]];
            Vector3 face = Vector3::Cross(b - a, c - a);
            // Zero counts as a fault too, which also catches triangles without area, whose cross
            // product vanishes.
            if (Vector3::Dot(face, n[tri[i]] + n[tri[i + 1]] + n[tri[i + 2]]) <= 0) ++disagree;
            // The triangle's midpoint seen from the centre of the bounds is the outward direction,
            // a test that suits convex shapes like these.
            if (s.closed && Vector3::Dot(face, (a + b + c) / 3 - centre) < 0) ++inward;
        }
        EXPECT_EQ(disagree, 0) << "winding and normals agree";
        EXPECT_EQ(inward, 0) << "closed shapes face away from their centre";
    }
    EXPECT_EQ(Primitives::Box(), Primitives::Box()) << "shared, so that renderers batch";
    // Build makes a new mesh on each call, unlike the shared one from Box, so it is the one to use
    // for a mesh that will be edited.
    EXPECT_NE(Primitives::Build(PrimitiveType::Box), Primitives::Box());
    EXPECT_EQ(Primitives::Get(PrimitiveType::Plane)->normals()[0], Vector3::up());
    EXPECT_EQ(Primitives::Get(PrimitiveType::Quad)->normals()[0], Vector3::back()) << "quads face -z";
}

TEST(MeshTest, EditsBumpTheVersionAndCopiesAreNewMeshes) {
    Mesh m("Tri");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    uint64_t v0 = m.version();
    // Filling sub-mesh 2 first makes the count 3 and leaves 0 and 1 empty. Asking for index 7,
    // past the end, also gives an empty list.
    m.SetTriangles({0, 1, 2}, 2);
    EXPECT_NE(m.version(), v0);
    EXPECT_EQ(m.subMeshCount(), 3);
    EXPECT_TRUE(m.GetTriangles(1).empty());
    EXPECT_TRUE(m.GetTriangles(7).empty());
    m.RecalculateNormals();
    // With a = (0,0,0), b = (0,1,0) and c = (1,0,0), (b - a) x (c - a) is (0,0,-1).
    EXPECT_EQ(m.normals()[0], Vector3::back()) << "clockwise seen from -z faces -z";
    EXPECT_EQ(m.bounds().size(), Vector3(1, 1, 0));
    Mesh copy(m);
    EXPECT_NE(copy.id(), m.id());
    EXPECT_EQ(copy.triangleCount(), 1);
    Mesh assigned;
    const uint64_t assignedId = assigned.id();
    assigned = m;
    // The id belongs to the object and not to its contents, so assigning replaces the geometry but
    // not the identity.
    EXPECT_EQ(assigned.id(), assignedId) << "assignment keeps the target's id";
    EXPECT_EQ(assigned.triangleCount(), 1);
}

TEST(MaterialTest, CopiesTakeEveryFieldButNotTheId) {
    Material m("Paint", Color::red());
    m.shader = "Unlit/Color";
    m.mainTextureScale = {2, 3};
    m.mainTextureOffset = {0.5f, 0.25f};
    m.emissionColor = Color::blue();
    m.smoothness = 0.7f;
    m.doubleSided = true;
    // Used for both the copy constructor and assignment, so the two are held to the same list of
    // fields. A field added to Material needs a line here, or losing it in a copy would go
    // unnoticed.
    auto same = [&](const Material& c) {
        EXPECT_EQ(c.name, "Paint");
        EXPECT_EQ(c.color, Color::red());
        EXPECT_EQ(c.shader, "Unlit/Color");
        EXPECT_EQ(c.mainTextureScale, Vector2(2, 3));
        EXPECT_EQ(c.mainTextureOffset, Vector2(0.5f, 0.25f));
        EXPECT_EQ(c.emissionColor, Color::blue());
        EXPECT_FLOAT_EQ(c.smoothness, 0.7f);
        EXPECT_TRUE(c.doubleSided);
    };
    Material copy(m);
    EXPECT_NE(copy.id(), m.id());
    same(copy);
    Material assigned;
    const uint64_t assignedId = assigned.id();
    assigned = m;
    EXPECT_EQ(assigned.id(), assignedId) << "assignment keeps the target's id";
    same(assigned);
}

// Asking a renderer for material() swaps its shared material for a private copy, so that
// recolouring one object leaves the others that use the same material alone.
TEST_F(RenderModelTest, MaterialInstancesAreMadeOnceAndNamed) {
    Load([](Scene& s) {
        auto paint = std::make_shared<Material>("Paint", Color::red());
        auto glass = std::make_shared<Material>("Glass", Color(1, 1, 1, 0.3f));
        SceneObject& car = Primitives::CreateObject(s, PrimitiveType::Box, "Car", paint);
        car.GetComponent<MeshRenderer>()->SetSharedMaterials({paint, glass});
        Primitives::CreateObject(s, PrimitiveType::Box, "Other", paint);
    });
    MeshRenderer& car = *scene().Find("Car")->GetComponent<MeshRenderer>();
    MeshRenderer& other = *scene().Find("Other")->GetComponent<MeshRenderer>();
    // Read before material() is called, because that call puts the private copy in the renderer's
    // slot.
    auto shared = car.sharedMaterial();
    auto own = car.material();
    EXPECT_EQ(own->name, "Paint (Instance)");
    EXPECT_NE(own, shared);
    EXPECT_EQ(car.material(), own) << "one instance, not one per call";
    own->color = Color::blue();
    EXPECT_EQ(other.sharedMaterial()->color, Color::red()) << "the other car keeps its paint";
    auto all = car.materials();
    ASSERT_EQ(all.size(), 2u);
    // Slot 0 already had its own copy and must not be copied again; only the glass gets a new
    // instance.
    EXPECT_EQ(all[0], own);
    EXPECT_EQ(all[1]->name, "Glass (Instance)");
    // More sub-meshes than materials: the last one repeats.
    EXPECT_EQ(car.MaterialForSubmesh(5), all[1]);
    // Swapping in a whole set and back (a wreck's burnt look) restores the originals.
    auto saved = car.sharedMaterials();
    auto burnt = std::make_shared<Material>("Burnt", Color::black());
    car.SetSharedMaterials({burnt, burnt});
    EXPECT_EQ(car.MaterialForSubmesh(0), burnt);
    // The set was saved after the instances were made, so what returns is the blue private copy
    // and not the shared red paint.
    car.SetSharedMaterials(saved);
    EXPECT_EQ(car.MaterialForSubmesh(0), own);
    EXPECT_EQ(Material::Default()->name, "Default-Material");
}

// Inactive objects, disabled renderers and destroyed objects must all drop out of the list, and a
// renderer that is enabled again must come back.
TEST_F(RenderModelTest, RenderWorldListsOnlyLiveComponents) {
    Load([](Scene& s) {
        for (int i = 0; i < 4; ++i) Primitives::CreateObject(s, PrimitiveType::Box, "Box" + std::to_string(i));
        s.CreateObject("Cam").AddComponent<Camera>();
    });
    RenderWorld& world = *scene().FindSystem<RenderWorld>();
    EXPECT_EQ(world.renderers().size(), 4u);
    scene().Find("Box1")->SetActive(false);
    scene().Find("Box2")->GetComponent<MeshRenderer>()->SetEnabled(false);
    // Box0 and Box3 are left.
    EXPECT_EQ(world.renderers().size(), 2u);
    scene().Destroy(scene().Find("Box3"));
    // Destroy is given a frame to take effect before the list is read again.
    Frames(1);
    ASSERT_EQ(world.renderers().size(), 1u);
    EXPECT_EQ(world.renderers()[0]->name(), "Box0");
    scene().Find("Box2")->GetComponent<MeshRenderer>()->SetEnabled(true);
    // Box0 and Box2; Box1 is still inactive.
    EXPECT_EQ(world.renderers().size(), 2u);
    EXPECT_EQ(world.cameras().size(), 1u);
}

// Puts one tagged camera at (0, 2, -10), looking down +z on a 1280 x 720 screen. The screen size
// is set before the scene loads and reset after it is gone, since it is global and would otherwise
// carry over into other tests.
class CameraTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Screen::SetSize(1280, 720);
        Load([](Scene& s) {
            SceneObject& o = s.CreateObject("Main Camera");
            o.SetTag("MainCamera");
            o.transform().SetPosition({0, 2, -10});
            o.AddComponent<Camera>();
        });
        cam = Camera::main();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Screen::Reset();
    }
    // Belongs to the loaded scene, so it is valid only until TearDown.
    Camera* cam = nullptr;
};

TEST_F(CameraTest, ProjectsTheLeftHandedWorldOntoTheScreen) {
    ASSERT_NE(cam, nullptr);
    Vector3 ahead = cam->WorldToScreenPoint({0, 2, 0});
    // The point lies straight ahead at the camera's height, so it lands in the middle of the
    // screen: 1280 / 2 and 720 / 2.
    EXPECT_NEAR(ahead.x, 640, 0.01f);
    EXPECT_NEAR(ahead.y, 360, 0.01f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f) << "z is the distance in front";
    Vector3 right = cam->WorldToScreenPoint({3, 2, 0}), up = cam->WorldToScreenPoint({0, 5, 0});
    EXPECT_GT(right.x, 640) << "+x is to the right of a camera looking down +z";
    EXPECT_GT(up.y, 360) << "screen y grows upwards";
    // The vertical field of view spans the screen height.
    float edge = 10 * std::tan(30 * Mathf::Deg2Rad);
    // At 10 m, half of a 60 degree field of view reaches 10 * tan(30) = 5.77 m above the axis,
    // which is the top row of the screen.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 2 + edge, 0}).y, 720, 0.1f);

    // Going to the screen and back must return the same point in both projections. The camera is
    // tilted and turned so that a mixed-up axis cannot cancel out.
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        cam->transform().SetEulerAngles({20, 35, 0});
        const Vector3 world(4, -1, 12);
        Vector3 s = cam->WorldToScreenPoint(world);
        // The z of s carries the depth, without which a screen position would stand for a whole
        // line of points.
        EXPECT_LT((cam->ScreenToWorldPoint(s) - world).magnitude(), 1e-3f);
        Ray r = cam->ScreenPointToRay(Vector2(s.x, s.y));
        // The nearest point on the ray to the world point; projecting with a dot product like this
        // needs a direction of unit length.
        Vector3 along = r.origin + r.direction * Vector3::Dot(world - r.origin, r.direction);
        EXPECT_LT((along - world).magnitude(), 1e-3f) << "the ray passes through the point";
    }
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCameraAndRectsScaleThePixels) {
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    cam->rect = {0.5f, 0, 0.5f, 0.5f};
    EXPECT_EQ(cam->pixelWidth(), 640);
    // The rect starts at half the width, 640 pixels, and is 640 wide, so its middle is at 640 +
    // 320 = 960.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 2, 0}).x, 960, 0.01f);
    cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
    // With a target texture the rect applies to the texture's size and not the screen's: half of
    // 128 is 64.
    EXPECT_EQ(cam->pixelHeight(), 64);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
}

}  // namespace
