#include "content/PeopleScene.h"

#include <cmath>
#include <string>

#include "content/GameLayers.h"
#include "content/city/City.h"
#include "content/city/CityLayout.h"
#include "content/templates/People.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "world/SpawnCharacters.h"
#include "world/SpawnPolice.h"

namespace content {

using namespace platform;

namespace {
constexpr float kLoopOffset = 0.8f;   // metres outside the block's lots
constexpr float kSquareInset = 3;     // metres inside an open square's edge, clear of its benches
constexpr float kPointSpacing = 16;   // metres between path points at most
constexpr float kRingRadius = 9;      // police spawn points round the player (scaled up to 2.3 times)
constexpr int kRingPoints = 8;

// A wailing siren: two tones rising and falling, about two seconds.
AudioClipPtr SirenClip() {
    static AudioClipPtr c = [] {
        AudioClipPtr up = AudioSynth::Sweep(650, 1300, 0.5f, AudioSynth::Wave::Triangle, 0.5f);
        AudioClipPtr down = AudioSynth::Sweep(1300, 650, 0.5f, AudioSynth::Wave::Triangle, 0.5f);
        AudioClipPtr once = AudioSynth::Concat(*up, *down);
        return AudioSynth::Envelope(*AudioSynth::Concat(*once, *once), 0.05f, 0.2f);
    }();
    return c;
}

AudioClipPtr MetalHitClip() {
    static AudioClipPtr c = AudioSynth::Envelope(
        *AudioSynth::Mix(*AudioSynth::Tone(2100, 0.25f, AudioSynth::Wave::Sine, 0.4f),
                         *AudioSynth::Burst(0.25f, 0.001f, 0.05f, AudioSynth::NoiseColour::White, 0.5f, 21)),
        0.001f, 0.2f);
    return c;
}

// Corners of a rectangle walked round, with points in between.
std::vector<Vector3> Loop(const city::CityLayout& city, float x0, float z0, float x1, float z1, bool clockwise) {
    const Vector3 corners[4] = {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
    std::vector<Vector3> pts;
    for (int k = 0; k < 4; ++k) {
        const Vector3 a = corners[clockwise ? k : (4 - k) % 4];
        const Vector3 b = corners[clockwise ? (k + 1) % 4 : (3 - k + 4) % 4];
        const int n = std::max(1, static_cast<int>(std::ceil(Vector3::Distance(a, b) / kPointSpacing)));
        for (int i = 0; i < n; ++i) {
            Vector3 p = Vector3::Lerp(a, b, static_cast<float>(i) / static_cast<float>(n));
            p.y = city.SurfaceHeight(p.x, p.z) + 0.05f;
            pts.push_back(p);
        }
    }
    return pts;
}
}  // namespace

std::vector<std::vector<Vector3>> PedestrianLoops(const city::CityLayout& city) {
    std::vector<std::vector<Vector3>> loops;
    bool clockwise = true;
    for (const city::Slab& s : city.slabs) {
        if (s.kind != city::Slab::Plaza) continue;
        const float w = s.x1 - s.x0, d = s.z1 - s.z0;
        // City blocks and the start square; not the long promenade or the big edge blocks.
        if (w < 30 || d < 30 || w > 130 || d > 130) continue;
        // Round a built block on its pavement; round an open square a few metres inside it.
        bool built = false;
        for (const city::Building& b : city.buildings)
            if (b.min.x < s.x1 && b.max.x > s.x0 && b.min.z < s.z1 && b.max.z > s.z0) built = true;
        const float o = built ? kLoopOffset : -kSquareInset;
        loops.push_back(Loop(city, s.x0 - o, s.z0 - o, s.x1 + o, s.z1 + o, clockwise));
        clockwise = !clockwise;
    }
    return loops;
}

void BuildPeople(Scene& scene, const CityInfo& info) {
    templates::RegisterPeople();

    // Traffic lives under "AI"; the crime level switches the police cars' lights there.
    if (!scene.Find("AI")) scene.CreateObject("AI");

    SceneObject& paths = scene.CreateObject("PedestrianPaths");
    SceneObject& spawner = scene.CreateObject("SpawnCharacters");
    auto& spawn = *spawner.AddComponent<SpawnCharacters>();
    spawn.Characters1 = templates::PedestrianPrefabs();
    if (info.layout) {
        int n = 0;
        for (const auto& loop : PedestrianLoops(*info.layout)) {
            SceneObject& path = scene.CreateObject("PedestrianPath" + std::to_string(++n), &paths.transform());
            for (size_t i = 0; i < loop.size(); ++i) {
                SceneObject& p = scene.CreateObject("PathPoint" + std::to_string(i), &path.transform());
                p.SetLayer(2);  // "Ignore Raycast": shots and probes pass through
                p.transform().SetPosition(loop[i]);
                auto* box = p.AddComponent<BoxCollider>();
                box->SetIsTrigger(true);
                box->SetSize({1, 1, 1});
            }
            spawn.WayPoints1.emplace_back(&path);
        }
    }

    // The police spawner and its ring of spawn points (each marked by a silent audio source).
    SceneObject& police = scene.CreateObject("SpawnPolice");
    SceneObject& ring = scene.CreateObject("PoliceSpawnRing", &police.transform());
    if (info.layout)
        if (const city::Anchor* start = info.layout->FindAnchor("PlayerStart")) ring.transform().SetPosition(start->position);
    for (int i = 0; i < kRingPoints; ++i) {
        const float a = static_cast<float>(i) * 2 * 3.14159265f / kRingPoints;
        SceneObject& p = scene.CreateObject("SpawnPoint" + std::to_string(i), &ring.transform());
        p.transform().SetLocalPosition({kRingRadius * std::sin(a), 0, kRingRadius * std::cos(a)});
        p.AddComponent<AudioSource>()->SetPlayOnAwake(false);
    }
    auto& sp = *police.AddComponent<SpawnPolice>();
    sp.WaypointsTransform = &ring.transform();
    sp.PoliceTemplate = templates::kPolicePrefab;
    sp.Buildings = layers::Bit(layers::Environment);
    sp.GroundLayers = layers::Bit(layers::Road) | layers::Bit(layers::Terrain);

    SceneObject& siren = scene.CreateObject("PoliceSound");
    auto* sirenAudio = siren.AddComponent<AudioSource>();
    sirenAudio->SetClip(SirenClip());
    sirenAudio->SetPlayOnAwake(false);
    sirenAudio->SetVolume(0.5f);

    SceneObject& hit = scene.CreateObject("BulletHit");
    auto* hitAudio = hit.AddComponent<AudioSource>();
    hitAudio->SetClip(MetalHitClip());
    hitAudio->SetPlayOnAwake(false);
    hitAudio->SetEnabled(false);  // a template: its copies play
}

}  // namespace content
