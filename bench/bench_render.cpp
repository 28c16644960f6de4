// Frame time and draw calls of the renderer for 2000 boxes in 8 materials, drawn one renderer
// piece at a time and merged by material (instanced), side by side; and a frame of the game's
// city with its people and the HUD. Software GL timings vary with the number of rasteriser
// threads: set LP_NUM_THREADS for comparable runs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>
#include <vector>
#include <map>
#include <memory>
#include <string>

#include "FullLoad.h"
#include "app/Screenshot.h"
#include "content/Content.h"
#include "core/GUIControls.h"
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
#include "platform/services/Log.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"
#include "render/SceneRenderer.h"

using namespace platform;

namespace {

constexpr int kBoxes = 2000;
constexpr int kMaterials = 8;
constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFpsBound = 30, kWorstFrameBoundMs = 100;

// Figures of the game-scene benchmarks for the summary printed at the end.
struct Figure {
    double ms = 0, worstMs = 0, drawCalls = 0, cpuMs = 0, mainCpuMs = 0, load = 0;
    int views = 0;
};

// CPU time of the calling thread: the renderer's own work and the driver's vertex stage and
// binning, which run before the rasteriser threads can start.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The machine's load over the last minute, said beside every wall time.
double Load() {
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : 0;
}
std::map<std::string, Figure> gFigures;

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

// With BAYSIDE_BENCH_SHOTS=DIR the timed views are saved there as PNGs, to see what was timed.
void Shot(SceneRenderer& r, Scene& scene, const std::string& name) {
    const char* dir = std::getenv("BAYSIDE_BENCH_SHOTS");
    if (!dir || !*dir) return;
    std::vector<uint8_t> rgba;
    if (r.RenderToPixels(scene, kWidth, kHeight, rgba)) app::WritePng(std::string(dir) + "/" + name + ".png", kWidth, kHeight, rgba, nullptr);
}

SceneRenderer* Renderer(benchmark::State& state) {
    std::string error;
    SceneRenderer* r = app::OffscreenRenderer(&error);
    if (!r) state.SkipWithError(error.c_str());
    return r;
}

// The game scene at a screen size after a second (traffic out, people walking): on the start
// screen, or with `play` half a second after Play with the HUD up; null, with the benchmark
// skipped, when the scene is not registered.
Scene* LoadGameScene(benchmark::State& state, int width, int height, bool play = false) {
    Log::SetPrintEnabled(false);
    if (!bench_support::LoadFreshGameScene(width, height)) {
        state.SkipWithError("the game scene is not registered");
        return nullptr;
    }
    FrameLoop loop;
    for (int i = 0; i < 60; ++i) loop.Tick(1.0f / 60.0f);
    if (play) {
        GUIControls* hub = GUIControls::Find();
        if (!hub) {
            state.SkipWithError("no hub to tap Play on");
            return nullptr;
        }
        hub->OnPlayButtonClick();
        for (int i = 0; i < 30; ++i) loop.Tick(1.0f / 60.0f);
    }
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
    const double cpu0 = ProcessCpuSeconds(), main0 = ThreadCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) r->RenderOffscreen(scene, kWidth, kHeight);
    const double n = static_cast<double>(state.iterations());
    const double mainMs = (ThreadCpuSeconds() - main0) * 1000 / n;
    state.counters["main_thread_cpu_ms"] = mainMs;
    state.counters["all_threads_cpu_ms"] = (ProcessCpuSeconds() - cpu0) * 1000 / n;
    state.counters["draw_calls"] = r->stats().drawCalls;
    state.counters["triangles"] = r->stats().triangles;
    if (state.range(0) == 0 && state.range(2) == 0) {
        Figure& f = gFigures["plaza" + std::to_string(state.range(1))];
        f.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / n;
        f.drawCalls = r->stats().drawCalls;
        f.cpuMs = (ProcessCpuSeconds() - cpu0) * 1000 / n;
        f.mainCpuMs = mainMs;
        f.load = Load();
    }
    state.SetLabel(state.range(0) ? "Sharp" : "Normal");
    Shot(*r, scene, "plaza_" + std::to_string(state.range(0)) + std::to_string(state.range(1)) + std::to_string(state.range(2)));
    SceneManager::Reset();
}
// Every shadow quality at both spots with the default filter, and "Sharp" at the default
// quality: the other combinations add little and `make bench` should stay short.
BENCHMARK(BM_RenderBesideParkedCar)
    ->ArgsProduct({{0}, {0, 1, 2}, {0, 1}})
    ->Args({1, 0, 0})
    ->MinTime(0.5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The worst frame over the city in play (the HUD up): the follow camera's height above whatever lies below (street,
// park, roof) on a 150 m grid, looking along each axis, for each texture filter, shadow quality
// and shadow distance (the graphics page's range ends). Counters: the worst and the mean frame,
// and the CPU time of all threads (with a software rasteriser the frame's cost, whatever else
// runs on the machine).
void BM_RenderCityWorstView(benchmark::State& state) {
    Scene* game = LoadGameScene(state, kWidth, kHeight, true);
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
    double worst = 0, total = 0, worstCpu = 0, draws = 0;
    size_t worstView = 0;
    int frames = 0;
    const double cpu0 = ProcessCpuSeconds(), main0 = ThreadCpuSeconds();
    for (auto _ : state) {
        for (size_t v = 0; v < views.size(); ++v) {
            cam->transform().SetPosition(views[v].first);
            cam->transform().LookAt(views[v].second);
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = ProcessCpuSeconds();
            r->RenderOffscreen(scene, kWidth, kHeight);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (ms > worst) worstView = v;
            worst = std::max(worst, ms);
            worstCpu = std::max(worstCpu, (ProcessCpuSeconds() - c0) * 1000);
            total += ms;
            draws += r->stats().drawCalls;
            ++frames;
        }
    }
    state.counters["all_threads_cpu_ms"] = frames ? (ProcessCpuSeconds() - cpu0) * 1000 / frames : 0;
    state.counters["worst_all_threads_cpu_ms"] = worstCpu;
    state.counters["views"] = static_cast<double>(views.size());
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = frames ? total / frames : 0;
    state.SetLabel(state.range(0) ? "Sharp" : "Normal");
    Figure& f = gFigures["city" + std::to_string(state.range(1)) + "/" + std::to_string(state.range(0)) + "/" +
                         std::to_string(state.range(2))];
    f.ms = frames ? total / frames : 0;
    f.worstMs = worst;
    f.drawCalls = frames ? draws / frames : 0;
    f.cpuMs = frames ? (ProcessCpuSeconds() - cpu0) * 1000 / frames : 0;
    f.mainCpuMs = frames ? (ThreadCpuSeconds() - main0) * 1000 / frames : 0;
    f.load = Load();
    f.views = static_cast<int>(views.size());
    if (!views.empty()) {
        cam->transform().SetPosition(views[worstView].first);
        cam->transform().LookAt(views[worstView].second);
        Shot(*r, scene, "city_worst_" + std::to_string(state.range(0)) + std::to_string(state.range(1)) + "_" +
                            std::to_string(state.range(2)));
    }
    SceneManager::Reset();
}
// Each shadow quality at the default shadow distance (150 m), "Sharp" at the default quality,
// and the shortest shadow distance at quality 2.
BENCHMARK(BM_RenderCityWorstView)
    ->ArgsProduct({{0}, {0, 1, 2}, {150}})
    ->Args({1, 0, 150})
    ->Args({0, 2, 50})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Play at full load with every frame drawn (bench/FullLoad.h: the player driving downtown
// through traffic, crowd, enemies and police), from the first frame of the drive on: the worst
// frame of tick plus draw, which catches first-use costs (shader variants, uploads, spawns) as
// the player meets them, after the level's first three frames. Arg: shadow quality 0 or 2.
void BM_PlayAtFullLoadWorstFrame(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    for (auto _ : state) {
        bench_support::FullLoad load;
        std::string error;
        if (!load.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (Light* l : load.scene->FindObjectsOfType<Light>()) {
            l->shadows = quality == 0 ? LightShadows::None : LightShadows::Soft;
            l->shadowResolution = quality == 2 ? LightShadowResolution::VeryHigh : LightShadowResolution::Low;
        }
        SceneRenderer* r = Renderer(state);
        if (!r) return;
        // The level's first frames (uploads, the driver's first programs) belong to the start-up.
        for (int i = 0; i < 3; ++i) {
            load.Tick();
            r->RenderOffscreen(*load.scene, kWidth, kHeight);
        }
        Figure& f = gFigures["play" + std::to_string(quality)];
        double total = 0, worstTick = 0, worstDraw = 0;
        int frames = 0, worstAt = 0;
        for (int i = 0; i < 60 * 5; ++i) {
            if (i % 600 == 0) load.TopUp();
            const auto t0 = std::chrono::steady_clock::now();
            load.Tick();
            const auto t1 = std::chrono::steady_clock::now();
            r->RenderOffscreen(*load.scene, kWidth, kHeight);
            const auto t2 = std::chrono::steady_clock::now();
            const double tick = std::chrono::duration<double, std::milli>(t1 - t0).count();
            const double draw = std::chrono::duration<double, std::milli>(t2 - t1).count();
            if (tick + draw > f.worstMs) {
                f.worstMs = tick + draw;
                worstTick = tick;
                worstDraw = draw;
                worstAt = i;
            }
            total += tick + draw;
            ++frames;
            f.drawCalls += r->stats().drawCalls;
        }
        f.ms = total / frames;
        f.drawCalls /= frames;
        f.views = worstAt;
        state.counters["mean_ms"] = f.ms;
        state.counters["worst_ms"] = f.worstMs;
        state.counters["worst_tick_ms"] = worstTick;
        state.counters["worst_draw_ms"] = worstDraw;
        state.counters["worst_frame"] = worstAt;
        SceneManager::Reset();
    }
}
BENCHMARK(BM_PlayAtFullLoadWorstFrame)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int Cores() { return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)); }

void PrintSummary() {
    auto fps = [](double ms) { return ms > 0 ? 1000 / ms : 0; };
    const char* names[3] = {"default quality (no shadows)", "shadow quality 1", "shadow quality 2"};
    for (int q : {0, 2}) {
        auto it = gFigures.find("plaza" + std::to_string(q));
        if (it == gFigures.end()) continue;
        const Figure& f = it->second;
        std::printf("game scene at %dx%d, start plaza, %s: %.1f ms a frame (%.0f fps%s), %.0f draw calls; CPU %.0f ms "
                    "of all threads, %.1f ms of the drawing thread; load %.0f on %d cores\n",
                    kWidth, kHeight, names[q], f.ms, fps(f.ms),
                    q == 0 ? (fps(f.ms) >= kFpsBound ? ", bound 30: within" : ", bound 30: UNDER") : "", f.drawCalls,
                    f.cpuMs, f.mainCpuMs, f.load, Cores());
    }
    for (int q : {0, 2}) {
        auto it = gFigures.find("city" + std::to_string(q) + "/0/150");
        if (it == gFigures.end()) continue;
        const Figure& f = it->second;
        std::printf("game scene at %dx%d, city in play (%d views), %s: %.1f ms a frame on average (%.0f fps%s), worst "
                    "%.1f ms, %.0f draw calls; CPU %.0f ms of all threads, %.1f ms of the drawing thread; load %.0f on "
                    "%d cores\n",
                    kWidth, kHeight, f.views, names[q], f.ms, fps(f.ms),
                    q == 0 ? (fps(f.ms) >= kFpsBound ? ", bound 30: within" : ", bound 30: UNDER") : "", f.worstMs,
                    f.drawCalls, f.cpuMs, f.mainCpuMs, f.load, Cores());
    }
    for (int q : {0, 2}) {
        auto it = gFigures.find("play" + std::to_string(q));
        if (it == gFigures.end()) continue;
        const Figure& f = it->second;
        std::printf("play at full load, every frame drawn at %dx%d, %s: %.1f ms a frame (tick and draw) on average, "
                    "%.0f draw calls; worst frame %.1f ms at frame %d (bound %.0f: %s)\n",
                    kWidth, kHeight, names[q], f.ms, f.drawCalls, f.worstMs, f.views, kWorstFrameBoundMs,
                    f.worstMs <= kWorstFrameBoundMs ? "within" : "OVER");
    }
    double worst = 0;
    std::string where;
    for (const auto& [k, f] : gFigures)
        if (k.rfind("city", 0) == 0 && f.worstMs > worst) {
            worst = f.worstMs;
            where = k;
        }
    if (!where.empty())
        std::printf("worst frame over the city at every setting (shadows/filter/distance %s): %.1f ms (bound %.0f: %s)\n",
                    where.substr(4).c_str(), worst, kWorstFrameBoundMs, worst <= kWorstFrameBoundMs ? "within" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
