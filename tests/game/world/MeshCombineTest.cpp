#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshCombine.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "support/GameSceneFixture.h"
#include "world/ReplaceShaders.h"
#include "world/SetCombine.h"

using platform::Material;
using platform::MeshFilter;
using platform::MeshRenderer;
using platform::Quaternion;
using platform::SceneObject;
using platform::Vector3;

namespace {

// World positions of a renderer's vertices, sorted, for comparing geometry placed two ways.
std::vector<Vector3> WorldVertices(const MeshRenderer& r) {
    std::vector<Vector3> out;
    const auto* f = r.GetComponent<MeshFilter>();
    const auto m = r.transform().localToWorldMatrix();
    for (const Vector3& v : f->sharedMesh->vertices()) out.push_back(m.MultiplyPoint3x4(v));
    return out;
}

void SortPoints(std::vector<Vector3>& v) {
    std::sort(v.begin(), v.end(), [](const Vector3& a, const Vector3& b) {
        if (std::abs(a.x - b.x) > 1e-3f) return a.x < b.x;
        if (std::abs(a.y - b.y) > 1e-3f) return a.y < b.y;
        return a.z < b.z - 1e-3f;
    });
}

void ExpectSamePoints(std::vector<Vector3> a, std::vector<Vector3> b) {
    ASSERT_EQ(a.size(), b.size());
    SortPoints(a);
    SortPoints(b);
    for (size_t i = 0; i < a.size(); ++i) EXPECT_LT(Vector3::Distance(a[i], b[i]), 1e-3f) << "vertex " << i;
}

}  // namespace

// A group off the origin (moved, turned, scaled) holding a turned block off its own origin,
// with pieces in two materials, a third material that only shares a name, the default material,
// and a renderer of its own.
class MeshCombineFixture : public testing_support::GameSceneFixture {
protected:
    std::shared_ptr<Material> red = std::make_shared<Material>("Red", platform::Color(1, 0, 0, 1));
    std::shared_ptr<Material> blue = std::make_shared<Material>("Blue", platform::Color(0, 0, 1, 1));
    std::shared_ptr<Material> redTwin = std::make_shared<Material>("Red", platform::Color(0.9f, 0.1f, 0, 1));
    SceneObject *group = nullptr, *a = nullptr, *b = nullptr, *c = nullptr, *twin = nullptr, *plain = nullptr;
    std::vector<Vector3> redBefore, blueBefore, twinBefore, groupOwnBefore;

    SceneObject& Piece(platform::Scene& s, const char* name, std::shared_ptr<Material> m, SceneObject& parent,
                       Vector3 at) {
        SceneObject& o =
            platform::Primitives::CreateObject(s, platform::PrimitiveType::Box, name, std::move(m), &parent.transform());
        o.transform().SetLocalPosition(at);
        return o;
    }

    void Build() {
        Load([this](platform::Scene& s) {
            platform::Scene::BuildScope build(s);
            group = &platform::Primitives::CreateObject(s, platform::PrimitiveType::Box, "Group", red);
            group->transform().SetPositionAndRotation({10, 2, -5}, Quaternion::Euler(0, 30, 0));
            group->transform().SetLocalScale({2, 2, 2});
            SceneObject& block = s.CreateObject("Block", &group->transform());
            block.transform().SetLocalPosition({3, 1, 2});
            block.transform().SetLocalRotation(Quaternion::Euler(0, 45, 10));
            a = &Piece(s, "A", red, block, {1, 0, 0});
            b = &Piece(s, "B", red, block, {0, 2, 0});
            b->transform().SetLocalScale({0.5f, 1, 3});
            c = &Piece(s, "C", blue, block, {-1, 0, 0});
            twin = &Piece(s, "Twin", redTwin, block, {0, 0, 4});
            plain = &Piece(s, "Plain", nullptr, block, {0, -3, 0});
            group->AddComponent<SetCombine>();
        });
        for (SceneObject* o : {a, b}) {
            auto v = WorldVertices(*o->GetComponent<MeshRenderer>());
            redBefore.insert(redBefore.end(), v.begin(), v.end());
        }
        blueBefore = WorldVertices(*c->GetComponent<MeshRenderer>());
        twinBefore = WorldVertices(*twin->GetComponent<MeshRenderer>());
        groupOwnBefore = WorldVertices(*group->GetComponent<MeshRenderer>());
        Frames(1);
    }

    // The per-material object SetCombine made for `m`.
    SceneObject* Merged(const std::shared_ptr<Material>& m) {
        auto* sc = group->GetComponent<SetCombine>();
        for (size_t i = 0; i < sc->Materials.size(); ++i)
            if (sc->Materials[i] == m) return sc->Children[i].get();
        return nullptr;
    }
};

TEST_F(MeshCombineFixture, EveryPieceStaysWhereItWasAndEachMaterialIsOneMesh) {
    Build();
    auto* sc = group->GetComponent<SetCombine>();
    ASSERT_EQ(sc->Materials.size(), 3u);  // red, blue, and the twin that only shares red's name
    for (const auto& [m, before] : {std::pair{red, redBefore}, {blue, blueBefore}, {redTwin, twinBefore}}) {
        SceneObject* merged = Merged(m);
        ASSERT_NE(merged, nullptr) << m->name;
        EXPECT_TRUE(merged->activeInHierarchy());
        EXPECT_TRUE(merged->GetComponent<CombineMesh>()->Replace);
        auto* r = merged->GetComponent<MeshRenderer>();
        EXPECT_EQ(r->sharedMaterial(), m);
        EXPECT_EQ(r->GetComponent<MeshFilter>()->sharedMesh->subMeshCount(), 1);
        ExpectSamePoints(WorldVertices(*r), before);
    }
    for (SceneObject* o : {a, b, c, twin}) EXPECT_FALSE(o->activeSelf()) << o->name();
}

TEST_F(MeshCombineFixture, TheGroupsOwnRendererAndTheDefaultMaterialStayDrawnWithoutALoop) {
    Build();
    // The group keeps its place at the top and its own renderer, drawn where it was.
    EXPECT_EQ(group->transform().parent(), nullptr);
    EXPECT_TRUE(group->activeSelf());
    ExpectSamePoints(WorldVertices(*group->GetComponent<MeshRenderer>()), groupOwnBefore);
    // No object sits under its own descendant: every chain of parents ends at the group.
    for (SceneObject* o : {a, b, c, twin, plain, Merged(red), Merged(blue), Merged(redTwin)}) {
        int depth = 0;
        for (platform::Transform* t = &o->transform(); t && depth < 16; t = t->parent()) ++depth;
        EXPECT_LT(depth, 16) << o->name();
        EXPECT_TRUE(o->transform().IsChildOf(group->transform())) << o->name();
    }
    // The piece without a material of its own is neither moved nor hidden.
    EXPECT_EQ(plain->transform().parent()->gameObject().name(), "Block");
    EXPECT_TRUE(plain->activeInHierarchy());
}

TEST_F(MeshCombineFixture, AGroupWithoutRenderersMakesNothing) {
    Load([](platform::Scene& s) {
        platform::Scene::BuildScope build(s);
        SceneObject& g = s.CreateObject("Empty");
        s.CreateObject("Child", &g.transform());
        g.AddComponent<SetCombine>();
    });
    Frames(1);
    SceneObject* g = scene().Find("Empty");
    EXPECT_TRUE(g->GetComponent<SetCombine>()->Children.empty());
    EXPECT_EQ(g->transform().childCount(), 1);
}

// A mirroring matrix keeps the fronts of the triangles facing the way their normals point.
TEST(CombineMeshes, MirroredPiecesKeepTheirFronts) {
    auto quad = platform::Primitives::Quad();
    platform::Mesh out;
    platform::CombineMeshes(out, {{quad, platform::Matrix4x4::Scale({-1, 1, 1})}, {quad, platform::Matrix4x4::identity()}});
    ASSERT_EQ(out.triangleCount(), 2 * quad->triangleCount());
    const auto& t = out.GetTriangles(0);
    const auto& v = out.vertices();
    // Winding against normal, the same way round for the mirrored copy as for the plain one.
    auto facing = [&](size_t i) {
        Vector3 wind = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        return Vector3::Dot(wind, out.normals()[t[i]]) > 0;
    };
    const bool plain = facing(t.size() - 3);
    for (size_t i = 0; i + 2 < t.size(); i += 3) EXPECT_EQ(facing(i), plain) << "triangle " << i / 3;
}

// The look tool gathers each material of the city once, leaves the rest of the scene alone, and
// clears each request whether or not it changed anything.
TEST_F(MeshCombineFixture, ReplaceShadersSwapsTheCitysShadersOnRequestOnly) {
    auto outside = std::make_shared<Material>("Outside");
    ReplaceShaders* tool = nullptr;
    Load([&](platform::Scene& s) {
        platform::Scene::BuildScope build(s);
        SceneObject& city = s.CreateObject("City");
        Piece(s, "A", red, city, {0, 0, 0});
        SceneObject& street = s.CreateObject("Street", &city.transform());
        Piece(s, "B", red, street, {1, 0, 0});
        Piece(s, "C", blue, street, {2, 0, 0});
        Piece(s, "Twin", redTwin, street, {3, 0, 0});
        SceneObject& other = s.CreateObject("Harbour");
        Piece(s, "D", outside, other, {0, 0, 9});
        tool = city.AddComponent<ReplaceShaders>();
    });
    Frames(1);
    EXPECT_TRUE(tool->Materials.empty());  // nothing without a request

    tool->GetMaterials = true;
    Frames(1);
    EXPECT_FALSE(tool->GetMaterials);
    EXPECT_EQ(tool->Materials, (std::vector<std::shared_ptr<Material>>{red, blue, redTwin}));

    struct Case {
        int shaderInt;
        std::string expected;
    };
    for (const Case& c : {Case{2, "Unlit/Texture"}, Case{0, "Unlit/Texture"}, Case{4, "Unlit/Texture"},
                          Case{3, "Unlit/Color"}, Case{1, "Standard"}}) {
        SCOPED_TRACE(c.shaderInt);
        tool->ShaderInt = c.shaderInt;
        tool->SetShaders = true;
        Frames(1);
        EXPECT_FALSE(tool->SetShaders);
        for (const auto& m : {red, blue, redTwin}) EXPECT_EQ(m->shader, c.expected) << m->name;
        EXPECT_EQ(outside->shader, "Standard");
    }
}
