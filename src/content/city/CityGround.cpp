#include <algorithm>
#include <cmath>

#include "content/GameLayers.h"
#include "content/city/CityBuild.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

// The ground: terrain chunks (mesh and collider each), the sea and its floor.
namespace content::city {

using platform::Color;
using platform::SceneObject;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kStep = 10.0f;  // terrain grid spacing (metres)
// Chunk edges along z: one edge between the promenade and the beach so that the beach
// chunks can take the rough-ground layer while the city's stay plain terrain.
constexpr float kChunkZ[] = {-450, -90, 150, 330, 530, 730, 930, 1100};
constexpr float kChunkW = 200.0f;

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

Color GroundColor(const CityTerrain& t, float x, float z, float h, float ny) {
    const Color sand(0.86f, 0.80f, 0.62f), wetSand(0.62f, 0.58f, 0.45f), grass(0.40f, 0.58f, 0.27f);
    const Color dryGrass(0.56f, 0.60f, 0.33f), forest(0.23f, 0.40f, 0.19f), rock(0.50f, 0.47f, 0.44f);
    const Color snow(0.93f, 0.94f, 0.96f);
    float shore = CityTerrain::Shoreline(x);
    if (z < shore + 52.0f && h < kGroundY + 0.2f) {
        if (h < kSeaLevel) return Mix(wetSand, Color(0.45f, 0.45f, 0.38f), (kSeaLevel - h) / 8.0f);
        return Mix(grass, sand, (shore + 52.0f - z) / 10.0f);
    }
    float n = 0.5f + 0.5f * std::sin(x * 0.021f + std::sin(z * 0.017f) * 2.0f) * std::cos(z * 0.013f);
    Color c = Mix(grass, dryGrass, n * 0.6f);
    float m = t.MountainMask(x, z);
    if (m > 0) {
        // Forest on the lower slopes, bare rock only where it is steep or high, snow on top.
        c = Mix(c, forest, m * 3.0f * (1.0f - std::clamp((h - 110.0f) / 50.0f, 0.0f, 1.0f)));
        c = Mix(c, rock, std::max((0.62f - ny) * 3.0f, (h - 140.0f) / 40.0f));
        c = Mix(c, snow, (h - 195.0f) / 15.0f);
    }
    return c;
}

// Far-ocean tile: a square of 40 x 40 units with the middle cut out, so that a tile scaled
// 5.9 times larger than the one before it starts exactly where that one ends.
std::shared_ptr<platform::Mesh> OceanTileMesh(bool ring) {
    MeshBatch m;
    const float outer = 20.0f, inner = ring ? 20.0f / 5.9f : 0.0f;
    const Vector3 up(0, 1, 0);
    const Color white = Color::white();
    auto quad = [&](float x0, float z0, float x1, float z1) {
        m.AddQuad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, up, {x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}, white);
    };
    if (!ring) {
        quad(-outer, -outer, outer, outer);
    } else {
        quad(-outer, -outer, outer, -inner);
        quad(-outer, inner, outer, outer);
        quad(-outer, -inner, -inner, inner);
        quad(inner, -inner, outer, inner);
    }
    return m.Build(ring ? "OceanTileRing" : "OceanTile");
}

std::shared_ptr<platform::Material> SharedWater() {
    static std::shared_ptr<platform::Material> water = CityMaterials::Create().water;
    return water;
}

}  // namespace

void BuildGround(CityBuild& b) {
    const CityTerrain& t = b.city.terrain;
    const int nx = static_cast<int>((CityTerrain::kMaxX - CityTerrain::kMinX) / kStep) + 1;
    const int nz = static_cast<int>((CityTerrain::kMaxZ - CityTerrain::kMinZ) / kStep) + 1;
    std::vector<float> h(static_cast<size_t>(nx * nz));
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i)
            h[static_cast<size_t>(j * nx + i)] = t.Height(CityTerrain::kMinX + i * kStep, CityTerrain::kMinZ + j * kStep);
    auto H = [&](int i, int j) {
        i = std::clamp(i, 0, nx - 1), j = std::clamp(j, 0, nz - 1);
        return h[static_cast<size_t>(j * nx + i)];
    };

    SceneObject& parent = Group(b.scene, "Terrain", b.info.root);
    for (size_t zc = 0; zc + 1 < std::size(kChunkZ); ++zc)
        for (float x0 = CityTerrain::kMinX; x0 < CityTerrain::kMaxX; x0 += kChunkW) {
            int i0 = static_cast<int>((x0 - CityTerrain::kMinX) / kStep), i1 = i0 + static_cast<int>(kChunkW / kStep);
            int j0 = static_cast<int>((kChunkZ[zc] - CityTerrain::kMinZ) / kStep);
            int j1 = static_cast<int>((kChunkZ[zc + 1] - CityTerrain::kMinZ) / kStep);
            int w = i1 - i0 + 1;
            std::vector<Vector3> v, n;
            std::vector<Vector2> uv;
            std::vector<Color> col;
            bool rough = kChunkZ[zc + 1] < -89.0f;
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i) {
                    float x = CityTerrain::kMinX + i * kStep, z = CityTerrain::kMinZ + j * kStep, y = H(i, j);
                    Vector3 nn = Vector3(H(i - 1, j) - H(i + 1, j), 2 * kStep, H(i, j - 1) - H(i, j + 1)).normalized();
                    v.push_back({x, y, z});
                    n.push_back(nn);
                    uv.push_back({x / 6.0f, z / 6.0f});
                    col.push_back(GroundColor(t, x, z, y, nn.y));
                    if (t.MountainMask(x, z) > 0.02f) rough = true;
                }
            std::vector<int> tri;
            std::vector<uint32_t> triU;
            for (int j = 0; j < j1 - j0; ++j)
                for (int i = 0; i < w - 1; ++i) {
                    int a = j * w + i, bb = a + 1, c = a + w, d = c + 1;
                    // Clockwise from above: (a, c, d) and (a, d, b).
                    for (int k : {a, c, d, a, d, bb}) tri.push_back(k), triU.push_back(static_cast<uint32_t>(k));
                }
            SceneObject& chunk = b.scene.CreateObject("Terrain", &parent.transform());
            chunk.SetLayer(rough ? layers::RoughGround : layers::Terrain);
            auto mesh = std::make_shared<platform::Mesh>("TerrainChunk");
            mesh->SetVertices(v);
            mesh->SetNormals(std::move(n));
            mesh->SetUVs(std::move(uv));
            mesh->SetColors(std::move(col));
            mesh->SetTriangles(std::move(tri));
            chunk.AddComponent<platform::MeshFilter>(mesh);
            chunk.AddComponent<platform::MeshRenderer>(b.mats.terrain);
            chunk.AddComponent<platform::MeshCollider>()->SetMesh(std::move(v), std::move(triU));
        }
}

void BuildOcean(CityBuild& b) {
    // The far tiles are copies of this template; copies use the ring so that they never lie
    // over the tiles inside them.
    if (!platform::Prefab::Exists("SpawnedOcean"))
        platform::Prefab::Register("SpawnedOcean", [](platform::Scene& s) -> SceneObject& {
            SceneObject& o = s.CreateObject("SpawnedOcean");
            o.SetLayer(layers::OceanSurface);
            o.AddComponent<platform::MeshFilter>(OceanTileMesh(true));
            o.AddComponent<platform::MeshRenderer>(SharedWater())->castShadows = false;
            return o;
        });

    const Anchor* dist = b.city.FindAnchor("DistCube");
    Vector3 coast = dist ? dist->position : Vector3(0, kSeaLevel, -150);
    SceneObject& ocean = Group(b.scene, "Ocean", nullptr, layers::OceanSurface);
    b.info.ocean = &ocean;

    // 0: the far tile template, 4 km square round the coast reference. The ocean starts with
    // near and far water both on, so the far water lies 15 cm lower and never flickers
    // through the near surface; from above 9 m or 190 m off, where it shows, no one can tell.
    SceneObject& tile = b.scene.CreateObject("SpawnedOcean", &ocean.transform());
    tile.SetLayer(layers::OceanSurface);
    tile.transform().SetPosition({coast.x, kSeaLevel - 0.15f, coast.z});
    tile.transform().SetLocalScale({100, 1, 100});
    tile.AddComponent<platform::MeshFilter>(OceanTileMesh(false));
    tile.AddComponent<platform::MeshRenderer>(b.mats.water)->castShadows = false;

    // 1: the near-shore surface, out from 30 m off the waterline, with the turquoise shallows
    // along the beach as its first child.
    MeshBatch nearSea, shallows;
    const Vector3 up(0, 1, 0);
    const Color white = Color::white();
    // 5 m steps along the coast where the edge follows the waterline, 100 m further out.
    for (float x = -3000; x < 3000;) {
        float w = (x >= -1000 && x < 1200) ? 5.0f : 100.0f;
        float s0 = CityTerrain::Shoreline(x), s1 = CityTerrain::Shoreline(x + w);
        nearSea.AddQuad({x, kSeaLevel, -3000}, {x, kSeaLevel, s0 - 30}, {x + w, kSeaLevel, s1 - 30},
                        {x + w, kSeaLevel, -3000}, up, white);
        shallows.AddQuad({x, kSeaLevel, s0 - 30}, {x, kSeaLevel, s0 + 15}, {x + w, kSeaLevel, s1 + 15},
                         {x + w, kSeaLevel, s1 - 30}, up, white);
        x += w;
    }
    SceneObject& near = b.scene.CreateObject("Ocean1", &ocean.transform());
    near.SetLayer(layers::OceanSurface);
    near.AddComponent<platform::MeshFilter>(nearSea.Build("NearOcean"));
    near.AddComponent<platform::MeshRenderer>(b.mats.water)->castShadows = false;
    SceneObject& shallow = b.scene.CreateObject("Shallows", &near.transform());
    shallow.SetLayer(layers::OceanSurface);
    shallow.AddComponent<platform::MeshFilter>(shallows.Build("Shallows"));
    shallow.AddComponent<platform::MeshRenderer>(b.mats.shallows)->castShadows = false;

    // 2: the far sea floor beyond the terrain, with its collider.
    MeshBatch floor;
    floor.AddQuad({-6000, kSeaFloorY, -6000}, {-6000, kSeaFloorY, -440}, {6000, kSeaFloorY, -440},
                  {6000, kSeaFloorY, -6000}, up, white);
    SceneObject& seaFloor = b.scene.CreateObject("OceanTerrain", &ocean.transform());
    seaFloor.SetLayer(layers::RoughGround);
    seaFloor.AddComponent<platform::MeshFilter>(floor.Build("OceanFloor"));
    seaFloor.AddComponent<platform::MeshRenderer>(b.mats.seaFloor)->castShadows = false;
    std::vector<uint32_t> idx(floor.indices().begin(), floor.indices().end());
    seaFloor.AddComponent<platform::MeshCollider>()->SetMesh(floor.vertices(), std::move(idx));

    // 3: the coast reference point.
    SceneObject& ref = b.scene.CreateObject("DistCube", &ocean.transform());
    ref.transform().SetPosition(coast);

    // 4: the water surface the floating things probe for: a trigger whose top is the sea
    // level, from under the beach out past the far tiles' first ring.
    SceneObject& surface = b.scene.CreateObject("OceanCollider", &ocean.transform());
    surface.SetLayer(layers::OceanSurface);
    auto* box = surface.AddComponent<platform::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetCenter({0, kSeaLevel - 10.0f, -1700.0f});
    box->SetSize({12000, 20, 3280});
}

}  // namespace content::city
