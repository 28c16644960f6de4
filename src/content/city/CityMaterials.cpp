/*
 * Creates the city's materials and paints their textures in code, with no image files. Create is
 * the entry point: it builds plain materials with Make, wraps window textures through Facade, and
 * attaches grain or paving to the ground materials. The noise starts from fixed seeds, so each run
 * paints the same pixels. Every call makes new materials, so sharing them means passing on the
 * struct it returned.
 */
#include "content/city/CityMaterials.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture2D.h"

namespace content::city {

using platform::Color;
using platform::Material;
using platform::Texture2D;

namespace {

std::shared_ptr<Material> Make(const char* name, Color c, float smooth = 0.1f) {
    auto m = std::make_shared<Material>(name, c);
    m->smoothness = smooth;
    return m;
}

// One window bay, 64 x 64: wall (white, tinted by the vertex colour) round a pane whose
// share of the bay and whose glass colour give the building its character. The pane's top
// is lighter, as glass reflects the sky.
std::shared_ptr<Texture2D> WindowTexture(const char* name, float x0, float x1, float y0, float y1, Color glass,
                                         bool sill, bool mullion) {
    auto t = std::make_shared<Texture2D>(64, 64, Color::white());
    t->name = name;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Samples at texel centres, so u and v stay strictly between 0 and 1. The tests below
            // run in order of priority: the pane hides the sill, and the sill hides the storey
            // line.
            float u = (x + 0.5f) / 64.0f, v = (y + 0.5f) / 64.0f;
            Color c = Color(0.94f, 0.94f, 0.94f);
            if (u > x0 && u < x1 && v > y0 && v < y1) {
                // k runs from 0 at the pane's bottom to 1 at its top. Squaring it keeps the lower
                // glass dark: halfway up, only a quarter of the sky tint is mixed in.
                float k = (v - y0) / (y1 - y0);
                c = Color::Lerp(glass, Color(glass.r + 0.25f, glass.g + 0.28f, glass.b + 0.3f), k * k);
                // A bar down the pane's middle, 0.04 of the bay wide. For a pane centred on 0.5
                // that is texel columns 31 and 32.
                if (mullion && std::fabs(u - (x0 + x1) * 0.5f) < 0.02f) c = Color(0.8f, 0.8f, 0.8f);
            } else if (sill && u > x0 - 0.04f && u < x1 + 0.04f && v > y0 - 0.06f && v <= y0) {
                // The sill sticks out 0.04 past the pane on both sides and hangs 0.06 below it.
                // With y0 = 0.3 it fills rows 15 to 18.
                c = Color(0.78f, 0.78f, 0.78f);
            } else if (v < 0.04f) {
                c = Color(0.86f, 0.86f, 0.86f);  // storey line
            }
            t->SetPixel(x, y, c);
        }
    t->Apply();
    // Walls are often seen at a shallow angle from the street, where plain filtering would blur
    // the windows.
    t->anisoLevel = 4;
    return t;
}

// The base colour stays white so that it leaves the texture's own colours unchanged.
std::shared_ptr<Material> Facade(const char* name, std::shared_ptr<Texture2D> tex) {
    auto m = Make(name, Color::white(), 0.25f);
    m->mainTexture = std::move(tex);
    return m;
}

// Fine noise for ground materials so that large flat areas do not look like plastic.
std::shared_ptr<Texture2D> Grain(const char* name, float contrast, uint32_t seed) {
    auto t = std::make_shared<Texture2D>(64, 64, Color::white());
    t->name = name;
    uint32_t s = seed;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // A linear congruential step; the unsigned overflow is well defined and acts as the
            // modulus. The low bits of such a generator repeat after short periods, so the value
            // is taken from bits 8 to 15.
            s = s * 1664525u + 1013904223u;
            // Only ever darkens: n lies between 1 - contrast and 1, so a contrast of 0.18 gives
            // 0.82 to 1.
            float n = 1.0f - contrast + contrast * ((s >> 8) & 0xff) / 255.0f;
            t->SetPixel(x, y, Color(n, n, n));
        }
    t->Apply();
    return t;
}

// Square paving stones, 2 x 2 to the texture, with darker joints and a little variety.
std::shared_ptr<Texture2D> Paving() {
    auto t = std::make_shared<Texture2D>(64, 64, Color::white());
    t->name = "Paving";
    uint32_t s = 77;
    for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 2; ++bx) {
            // One step for each stone, not each texel, so a stone has a single tone between 0.9
            // and 1.
            s = s * 1664525u + 1013904223u;
            float tone = 0.9f + 0.1f * ((s >> 8) & 0xff) / 255.0f;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    // Only two edges of a stone are dark. The neighbouring stone, or the next
                    // repeat of the texture, closes the other two, so joints stay one texel wide.
                    bool joint = x < 1 || y < 1;
                    float v = joint ? 0.62f : tone;
                    t->SetPixel(bx * 32 + x, by * 32 + y, Color(v, v, v));
                }
        }
    t->Apply();
    return t;
}

}  // namespace

CityMaterials CityMaterials::Create() {
    CityMaterials m;
    m.terrain = Make("Terrain", Color::white(), 0.05f);
    m.terrain->mainTexture = Grain("TerrainGrain", 0.18f, 11);
    // Roads, pavements and the plaza lie on it: drawn after them, it is shaded only where seen.
    m.terrain->renderQueue = 2010;
    m.asphalt = Make("Asphalt", Color(0.25f, 0.25f, 0.27f), 0.15f);
    m.asphalt->mainTexture = Grain("AsphaltGrain", 0.22f, 23);
    m.marking = Make("RoadMarking", Color::white(), 0.2f);
    m.pavement = Make("Pavement", Color(0.74f, 0.73f, 0.70f), 0.1f);
    m.pavement->mainTexture = Grain("PavementGrain", 0.12f, 37);
    // White here, since the paving texture already holds the stone tones; the pavement above
    // instead tints its grain with the base colour.
    m.plaza = Make("Plaza", Color::white(), 0.1f);
    m.plaza->mainTexture = Paving();
    m.grass = Make("Grass", Color(0.40f, 0.60f, 0.28f), 0.05f);
    // The four numbers are the pane's left, right, bottom and top as shares of the bay; the two
    // flags after the glass colour turn on the sill and the mullion.
    m.facadeOffice = Facade("FacadeOffice", WindowTexture("OfficeWindows", 0.12f, 0.88f, 0.25f, 0.85f,
                                                          Color(0.22f, 0.28f, 0.36f), false, true));
    m.facadeResidential = Facade("FacadeResidential", WindowTexture("FlatWindows", 0.28f, 0.72f, 0.3f, 0.8f,
                                                                    Color(0.18f, 0.22f, 0.28f), true, true));
    m.facadeTower = Facade("FacadeTower", WindowTexture("CurtainWall", 0.04f, 0.96f, 0.1f, 0.96f,
                                                        Color(0.26f, 0.36f, 0.46f), false, false));
    m.facadeHouse = Facade("FacadeHouse", WindowTexture("HouseWindows", 0.34f, 0.66f, 0.32f, 0.78f,
                                                        Color(0.2f, 0.24f, 0.3f), true, true));
    // A low band near the top of the storey: with kStorey at 3.2 m the glass runs from about 2.3 m
    // to 2.75 m.
    m.facadeWarehouse = Facade("FacadeWarehouse", WindowTexture("HighWindows", 0.1f, 0.9f, 0.72f, 0.86f,
                                                                Color(0.3f, 0.34f, 0.38f), false, true));
    m.roof = Make("Roof", Color::white(), 0.05f);
    m.concrete = Make("Concrete", Color(0.70f, 0.70f, 0.68f), 0.1f);
    m.metal = Make("LampMetal", Color(0.28f, 0.30f, 0.32f), 0.5f);
    m.lampGlow = Make("LampGlow", Color(1.0f, 0.96f, 0.82f), 0.3f);
    // Emission makes the lamp heads look lit without a light source for each one.
    m.lampGlow->emissionColor = Color(0.45f, 0.42f, 0.32f);
    m.bark = Make("Bark", Color(0.42f, 0.30f, 0.20f), 0.02f);
    // White, because the props code gives each leaf shape its own green as a vertex colour.
    m.foliage = Make("Foliage", Color::white(), 0.05f);
    m.rock = Make("Rock", Color(0.52f, 0.50f, 0.48f), 0.1f);
    m.water = Make("Water", Color(0.12f, 0.36f, 0.52f), 0.85f);
    m.shallows = Make("Shallows", Color(0.22f, 0.58f, 0.66f), 0.8f);
    m.seaFloor = Make("SeaFloor", Color(0.55f, 0.52f, 0.40f), 0.02f);
    m.marker = Make("WaypointMarker", Color(0.2f, 0.5f, 1.0f), 0.1f);
    m.barrier = Make("Barrier", Color::white(), 0.2f);
    m.kerbRed = Make("KerbRed", Color(0.8f, 0.15f, 0.12f), 0.2f);
    return m;
}

}  // namespace content::city
