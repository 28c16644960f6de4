// The frame tick of the game scene with a crowd: 40 pedestrians walking near the player, 10
// armed enemies engaging, the police of a five-star crime level and the traffic at its highest
// density, without rendering. Prints microseconds per frame beside the physics step of the same
// scene alone; the aim is to stay within 1.1 ms on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "content/Content.h"
#include "content/templates/People.h"
#include "core/GUIControls.h"
#include "core/StartScreenScript.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"
#include "world/CharacterAnimation.h"
#include "world/CarSpawnScript.h"
#include "world/SpawnPolice.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kPedestrians = 40, kEnemies = 10;

int Count(const Scene& s) {
    int n = 0;
    for (CharacterAnimation* a : s.FindObjectsOfType<CharacterAnimation>()) n += !a->StartHitTimer;
    return n;
}

void BM_FrameWithPeopleAndPolice(benchmark::State& state) {
    Log::SetPrintEnabled(false);
    PreferenceStore::Instance().OpenInMemory();
    // The densest traffic the settings offer (an interval of 1 s or less: nine cars).
    PreferenceStore::Instance().SetFloat("SpawnTimer", 0.9f);
    SceneManager::Reset();
    QualitySettings::Reset();
    Time::Reset();
    Screen::SetSize(1280, 720);
    GUIControls::ResetStatics();
    content::RegisterContent();
    if (!SceneManager::LoadScene(StartScreenScript::GameScene)) {
        state.SkipWithError("the game scene is not registered");
        return;
    }
    FrameLoop loop;
    loop.Tick(kDt);
    Scene& scene = *SceneManager::GetActiveScene();
    GUIControls* hub = GUIControls::Find();
    SceneObject* player = scene.Find("Player");
    if (!hub || !player) {
        state.SkipWithError("no hub or player");
        return;
    }
    hub->OnPlayButtonClick();
    for (int i = 0; i < 120; ++i) loop.Tick(kDt);
    // Downtown, on a pavement beside an avenue, where traffic comes and goes round the player.
    player->transform().SetPosition({9, 4.6f, 60});
    for (int i = 0; i < 60; ++i) loop.Tick(kDt);

    // Walkers on the paths within 60 m of the player, up to the crowd's size.
    const Vector3 at = player->transform().position();
    std::vector<std::pair<SceneObject*, int>> points;
    if (SceneObject* paths = scene.Find("PedestrianPaths"))
        for (Transform* path : paths->transform().children())
            for (int i = 0; i < path->childCount(); ++i)
                if (Vector3::Distance(path->GetChild(i)->position(), at) < 60) points.push_back({&path->gameObject(), i});
    const auto& kinds = content::templates::PedestrianPrefabs();
    for (size_t k = 0; Count(scene) < kPedestrians && !points.empty() && k < 400; ++k) {
        auto [path, i] = points[k % points.size()];
        Vector3 p = path->transform().GetChild(i)->position();
        p.x += static_cast<float>(k / points.size()) * 2.5f;  // spread along the loop
        SceneObject* o = Instantiate(kinds[k % kinds.size()], p, Quaternion::identity());
        if (!o) break;
        auto* w = o->GetComponent<CharacterAnimation>();
        w->Path = path;
        w->CurrentWaypoint = (i + 1) % path->transform().childCount();
        loop.Tick(kDt);
    }
    for (int i = 0; i < kEnemies; ++i) {
        const float a = static_cast<float>(i) * 0.628f;
        Instantiate(content::templates::kEnemyPrefab, at + Vector3(12 * std::sin(a), 0.1f, 12 * std::cos(a)),
                    Quaternion::identity());
    }
    hub->SetCrimeLevel(5, false);
    // Officers come every few seconds up to the level's nine.
    for (int i = 0; i < 60 * 120; ++i) {
        hub->PlayerTotals = 1000000;  // the fight goes on without a game over
        loop.Tick(kDt);
    }
    const int pedestrians = Count(scene);
    SpawnPolice* police = scene.Find("SpawnPolice")->GetComponent<SpawnPolice>();
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        hub->PlayerTotals = 1000000;
        auto t0 = std::chrono::steady_clock::now();
        loop.Tick(kDt);
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    const double us = frames ? total / static_cast<double>(frames) : 0;
    const int cars = CarSpawnScript::TotalCars;
    // The physics step alone, on the same bodies: one fixed step a frame at 60 fps.
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    double physics = 0;
    const int steps = 300;
    for (int i = 0; i < steps; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        world.FixedStep(Time::fixedDeltaTime());
        physics += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
    physics /= steps;
    state.counters["us_per_frame"] = us;
    state.counters["us_physics_step"] = physics;
    state.counters["traffic"] = cars;
    state.counters["pedestrians"] = pedestrians;
    state.counters["police"] = police ? police->TotalEnemies : 0;
    std::printf("frame tick with %d pedestrians, %d enemies, %d officers and %d traffic cars: %.0f us per frame "
                "(aim: 1100); the physics step alone: %.0f us (%.0f%%)\n",
                pedestrians, kEnemies, police ? police->TotalEnemies : 0, cars, us, physics,
                us > 0 ? 100 * physics / us : 0);
    SceneManager::Reset();
}
BENCHMARK(BM_FrameWithPeopleAndPolice)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
