// Frame time and draw calls of the renderer for 2000 boxes in 8 materials, drawn one renderer
// piece at a time and merged by material (instanced), side by side; and a frame of the game's
// city with its people and the HUD. Software GL timings vary with the number of rasteriser
// threads: set LP_NUM_THREADS for comparable runs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>
#include <vector>
#include <memory>
#include <string>

#include "app/Screenshot.h"
#include "content/Content.h"
#include "core/StartScreenScript.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Primitives.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"
#include "render/SceneRenderer.h"

using namespace platform;

namespace {

constexpr int kBoxes = 2000;
constexpr int kMaterials = 8;
constexpr int kWidth = 1280, kHeight = 720;

// CPU seconds of the whole process (every rasteriser thread), which other load on the machine
// hardly changes, unlike the wall time.
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// A block of 50 x 40 boxes of random heights, seen from above one corner with the sun's
// shadows on, as a dense stretch of city would be.
void BuildCity(Scene& s) {
    Random rng(1234);
    std::shared_ptr<Material> mats[kMaterials];
    for (int i = 0; i < kMaterials; ++i)
        mats[i] = std::make_shared<Material>(std::string("M").append(std::to_string(i)),
                                             Color(0.3f + 0.08f * i, 0.5f, 0.9f - 0.08f * i, 1));
    for (int i = 0; i < kBoxes; ++i) {
        SceneObject& b = Primitives::CreateObject(s, PrimitiveType::Box, "Box", mats[i % kMaterials]);
        float h = rng.RangeF(1, 12);
        b.transform().SetPosition({static_cast<float>(i % 50) * 4 - 100, h * 0.5f, static_cast<float>(i / 50) * 4 - 20});
        b.transform().SetLocalScale({3, h, 3});
    }
    Primitives::CreateObject(s, PrimitiveType::Plane, "Ground").transform().SetLocalScale({30, 1, 30});
    SceneObject& sun = s.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>()->shadows = LightShadows::Soft;
    SceneObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({-110, 40, -40});
    cam.transform().LookAt({0, 0, 60});
    cam.AddComponent<Camera>()->farClipPlane = 600;
}

SceneRenderer* Renderer(benchmark::State& state) {
    std::string error;
    SceneRenderer* r = app::OffscreenRenderer(&error);
    if (!r) state.SkipWithError(error.c_str());
    return r;
}

// The game scene at a screen size after a second of play (traffic out, people walking, the
// HUD up); null, with the benchmark skipped, when the scene is not registered.
Scene* LoadGameScene(benchmark::State& state, int width, int height) {
    SceneManager::Reset();
    QualitySettings::Reset();
    Time::Reset();
    Screen::SetSize(width, height);
    content::RegisterContent();
    if (!SceneManager::LoadScene(StartScreenScript::GameScene)) {
        state.SkipWithError("the game scene is not registered");
        return nullptr;
    }
    FrameLoop loop;
    for (int i = 0; i < 60; ++i) loop.Tick(1.0f / 60.0f);
    return SceneManager::GetActiveScene();
}

void BM_Render2000Boxes(benchmark::State& state) {
    const bool merged = state.range(0) != 0;
    SceneManager::Reset();
    QualitySettings::Reset();
    SceneManager::Register("Bench", BuildCity);
    SceneManager::LoadScene("Bench");
    Scene& scene = *SceneManager::GetActiveScene();
    SceneRenderer* r = Renderer(state);
    if (!r) return;
    r->SetMaterialBatching(merged);
    r->RenderOffscreen(scene, kWidth, kHeight);  // uploads meshes, builds the shadow map
    for (auto _ : state) r->RenderOffscreen(scene, kWidth, kHeight);
    const RenderStats& s = r->stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["pieces"] = s.instances;
    state.counters["shadow_casters"] = s.shadowCasters;
    state.counters["cpu_ms"] = s.cpuMs;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(merged ? "merged by material" : "one renderer at a time");
    r->SetMaterialBatching(true);
    SceneManager::Reset();
}
BENCHMARK(BM_Render2000Boxes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game scene after a second of play (traffic out, people walking, the HUD up), drawn
// without stepping the world between frames, so only the renderer's own cost is timed. At
// 160 x 90 the rasteriser has little to do and the time is mostly the CPU side.
void BM_RenderGameScene(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Scene* game = LoadGameScene(state, w, h);
    if (!game) return;
    Scene& scene = *game;
    SceneRenderer* r = Renderer(state);
    if (!r) return;
    // Uploads, glyph baking and the driver's first shader variants stay out of the timing.
    for (int i = 0; i < 3; ++i) r->RenderOffscreen(scene, w, h);
    for (auto _ : state) r->RenderOffscreen(scene, w, h);
    const RenderStats& s = r->stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["pieces"] = s.instances;
    state.counters["ui_quads"] = s.uiQuads;
    state.counters["cpu_ms"] = s.cpuMs;
    SceneManager::Reset();
}
BENCHMARK(BM_RenderGameScene)->Args({kWidth, kHeight})->Args({160, 90})->Unit(benchmark::kMillisecond)->UseRealTime();

// The view a new player has walking up to the parked car on the start plaza: the camera low
// over the paving, the car filling a third of the screen. Arg 0: texture filter off / forced on
// (the graphics page's "Normal" / "Sharp"); arg 1: shadow quality 0 to 2; arg 2: the start
// spot or beside the car.
void BM_RenderBesideParkedCar(benchmark::State& state) {
    Scene* game = LoadGameScene(state, kWidth, kHeight);
    if (!game) return;
    Scene& scene = *game;
    QualitySettings::SetAnisotropicFiltering(state.range(0) ? AnisotropicFiltering::ForceEnable
                                                            : AnisotropicFiltering::Disable);
    SceneObject* sun = nullptr;
    for (Light* l : scene.FindObjectsOfType<Light>()) sun = &l->gameObject();
    if (sun) {
        auto* light = sun->GetComponent<Light>();
        light->shadows = state.range(1) == 0 ? LightShadows::None : LightShadows::Soft;
        light->shadowResolution = state.range(1) == 2 ? LightShadowResolution::VeryHigh : LightShadowResolution::Low;
    }
    SceneObject* cam = scene.FindWithTag("MainCamera");
    if (!cam) {
        state.SkipWithError("no main camera");
        return;
    }
    // The follow camera's pose at the start (behind the player, looking along +x), or a few
    // steps later beside the car.
    if (state.range(2) == 0) {
        cam->transform().SetPosition({-49.3f, 6.35f, 14});
        cam->transform().LookAt({-40, 4.7f, 14});
    } else {
        cam->transform().SetPosition({-34.5f, 6.2f, 5.5f});
        cam->transform().LookAt({-30, 4.8f, 4});
    }
    SceneRenderer* r = Renderer(state);
    if (!r) return;
    for (int i = 0; i < 3; ++i) r->RenderOffscreen(scene, kWidth, kHeight);
    const double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) r->RenderOffscreen(scene, kWidth, kHeight);
    state.counters["all_threads_cpu_ms"] = (ProcessCpuSeconds() - cpu0) * 1000 / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = r->stats().drawCalls;
    state.SetLabel(state.range(0) ? "Sharp" : "Normal");
    SceneManager::Reset();
}
BENCHMARK(BM_RenderBesideParkedCar)
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The worst frame over the city: the follow camera's height above whatever lies below (street,
// park, roof) on a 150 m grid, looking along each axis, for each texture filter, shadow quality
// and shadow distance (the graphics page's range ends). Counters: the worst and the mean frame,
// and the CPU time of all threads (with a software rasteriser the frame's cost, whatever else
// runs on the machine).
void BM_RenderCityWorstView(benchmark::State& state) {
    Scene* game = LoadGameScene(state, kWidth, kHeight);
    if (!game) return;
    Scene& scene = *game;
    QualitySettings::SetAnisotropicFiltering(state.range(0) ? AnisotropicFiltering::ForceEnable
                                                            : AnisotropicFiltering::Disable);
    for (Light* l : scene.FindObjectsOfType<Light>()) {
        l->shadows = state.range(1) == 0 ? LightShadows::None : LightShadows::Soft;
        l->shadowResolution = state.range(1) == 2 ? LightShadowResolution::VeryHigh : LightShadowResolution::Low;
    }
    QualitySettings::SetShadowDistance(static_cast<float>(state.range(2)));
    SceneObject* cam = scene.FindWithTag("MainCamera");
    SceneRenderer* r = Renderer(state);
    if (!r || !cam) return;
    std::vector<std::pair<Vector3, Vector3>> views;
    for (float x = -450; x <= 750; x += 150)
        for (float z = -150; z <= 750; z += 150) {
            RaycastHit hit;
            if (!Physics::Raycast({x, 400, z}, Vector3::down(), hit, 800)) continue;
            const Vector3 eye = hit.point + Vector3(0, 2.3f, 0);
            for (Vector3 d : {Vector3::forward(), Vector3::right(), Vector3::back(), Vector3::left()})
                views.emplace_back(eye, eye + d * 10 + Vector3(0, -1.7f, 0));
        }
    r->RenderOffscreen(scene, kWidth, kHeight);
    double worst = 0, total = 0, worstCpu = 0;
    int frames = 0;
    const double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) {
        for (const auto& [eye, at] : views) {
            cam->transform().SetPosition(eye);
            cam->transform().LookAt(at);
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = ProcessCpuSeconds();
            r->RenderOffscreen(scene, kWidth, kHeight);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            worst = std::max(worst, ms);
            worstCpu = std::max(worstCpu, (ProcessCpuSeconds() - c0) * 1000);
            total += ms;
            ++frames;
        }
    }
    state.counters["all_threads_cpu_ms"] = frames ? (ProcessCpuSeconds() - cpu0) * 1000 / frames : 0;
    state.counters["worst_all_threads_cpu_ms"] = worstCpu;
    state.counters["views"] = static_cast<double>(views.size());
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = frames ? total / frames : 0;
    state.SetLabel(state.range(0) ? "Sharp" : "Normal");
    SceneManager::Reset();
}
BENCHMARK(BM_RenderCityWorstView)
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {50, 150}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
