// The city view with its static meshes merged by material per district when the level starts
// (SetCombine), beside the same views unmerged: draw calls and frame time at 1280x720 on the
// driver at hand (default quality: no shadows), over views on a 300 m grid of the city looking
// along each axis. Prints both side by side with their ratio, and what the merge costs at start.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/Screenshot.h"
#include "content/Content.h"
#include "core/StartScreenScript.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"
#include "render/SceneRenderer.h"
#include "world/SetCombine.h"

using namespace platform;

namespace {

// Renders the game scene offscreen twice, once with the SetCombine components disabled and once
// with them running, and compares the cost. Each BM_CityView run loads a fresh scene, ticks it for
// 60 frames, finds eye points by casting rays down onto the city, draws all views once untimed and
// then draws them again under the clock. Its averages go into the gResults slot for its argument,
// which main reads after both runs to print the ratios.
constexpr int kWidth = 1280, kHeight = 720;

// User plus kernel time of the whole process. Work on other threads counts, so the figure can
// exceed elapsed time: four threads busy for 10 ms add 40 ms.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

struct Result {
    // Stays false when a run is skipped or draws nothing, which makes main leave out the
    // comparison.
    bool ran = false;
    double drawCalls = 0, ms = 0, cpuMs = 0, worstMs = 0, firstTickMs = 0;
    int meshes = 0;
};
Result gResults[2];  // 0 unmerged, 1 merged

void BM_CityView(benchmark::State& state) {
    const bool merged = state.range(0) != 0;
    Log::SetPrintEnabled(false);
    SceneManager::Reset();
    QualitySettings::Reset();
    Time::Reset();
    Screen::SetSize(kWidth, kHeight);
    content::RegisterContent();
    if (!SceneManager::LoadScene(StartScreenScript::GameScene)) {
        state.SkipWithError("the game scene is not registered");
        return;
    }
    Scene& scene = *SceneManager::GetActiveScene();
    // Unmerged: the groups never start, so their pieces stay as built.
    if (!merged)
        for (SetCombine* c : scene.FindObjectsOfType<SetCombine>()) c->SetEnabled(false);
    FrameLoop loop;
    // The first tick is timed alone because the merge happens in it when the groups are enabled;
    // turning them off has to come before this point.
    const auto t0 = std::chrono::steady_clock::now();
    loop.Tick(1.0f / 60.0f);
    Result& res = gResults[merged];
    res.firstTickMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    for (int i = 0; i < 59; ++i) loop.Tick(1.0f / 60.0f);
    for (SetCombine* c : scene.FindObjectsOfType<SetCombine>(true)) res.meshes += static_cast<int>(c->Children.size());

    std::string error;
    SceneRenderer* r = app::OffscreenRenderer(&error);
    SceneObject* cam = scene.FindWithTag("MainCamera");
    if (!r || !cam) {
        state.SkipWithError(r ? "no main camera" : error.c_str());
        return;
    }
    std::vector<std::pair<Vector3, Vector3>> views;
    // Five x values and four z values make 20 grid points, so at most 80 views with four
    // directions each.
    for (float x = -450; x <= 750; x += 300)
        for (float z = -150; z <= 750; z += 300) {
            RaycastHit hit;
            // The ray covers heights from 400 down to -400; a point with nothing under it is left
            // out.
            if (!Physics::Raycast({x, 400, z}, Vector3::down(), hit, 800)) continue;
            const Vector3 eye = hit.point + Vector3(0, 2.3f, 0);
            // Aiming 1.7 m lower at 10 m ahead tilts the camera about 10 degrees down.
            for (Vector3 d : {Vector3::forward(), Vector3::right(), Vector3::back(), Vector3::left()})
                views.emplace_back(eye, eye + d * 10 + Vector3(0, -1.7f, 0));
        }
    // Uploads and the driver's first shader variants stay out of the timing.
    for (const auto& [eye, at] : views) {
        cam->transform().SetPosition(eye);
        cam->transform().LookAt(at);
        r->RenderOffscreen(scene, kWidth, kHeight);
    }
    double total = 0, draws = 0;
    int frames = 0;
    // Read after the untimed pass, so its uploads do not enter the CPU average; the camera moves
    // between frames do.
    const double c0 = CpuSeconds();
    for (auto _ : state)
        for (const auto& [eye, at] : views) {
            cam->transform().SetPosition(eye);
            cam->transform().LookAt(at);
            const auto f0 = std::chrono::steady_clock::now();
            r->RenderOffscreen(scene, kWidth, kHeight);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count();
            res.worstMs = std::max(res.worstMs, ms);
            total += ms;
            draws += r->stats().drawCalls;
            ++frames;
        }
    // Zero frames means no ray hit anything; the guards below then avoid a division by zero.
    res.ran = frames > 0;
    res.ms = frames ? total / frames : 0;
    res.cpuMs = frames ? (CpuSeconds() - c0) * 1000 / frames : 0;
    res.drawCalls = frames ? draws / frames : 0;
    state.counters["draw_calls"] = res.drawCalls;
    state.counters["mean_ms"] = res.ms;
    state.counters["all_threads_cpu_ms"] = res.cpuMs;
    state.counters["views"] = static_cast<double>(views.size());
    state.SetLabel(merged ? "merged by material" : "unmerged");
    SceneManager::Reset();
}
BENCHMARK(BM_CityView)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Result &u = gResults[0], &m = gResults[1];
    // Both runs are needed for the ratios, so a filter that picks one argument prints no summary.
    if (u.ran && m.ran) {
        std::printf("city view at %dx%d, unmerged: %.0f draw calls, %.1f ms per frame (%.0f ms CPU of all threads)\n",
                    kWidth, kHeight, u.drawCalls, u.ms, u.cpuMs);
        std::printf("city view at %dx%d, merged:   %.0f draw calls, %.1f ms per frame (%.0f ms CPU of all threads), "
                    "%d merged meshes\n",
                    kWidth, kHeight, m.drawCalls, m.ms, m.cpuMs, m.meshes);
        // Below 1 means the merge saves: 200 draw calls against 800 prints 0.25.
        std::printf("merged / unmerged: draw calls %.2f, frame time %.2f, CPU %.2f; first frame of the level %.0f ms "
                    "merged, %.0f ms unmerged\n",
                    m.drawCalls / u.drawCalls, m.ms / u.ms, m.cpuMs / u.cpuMs, m.firstTickMs, u.firstTickMs);
    }
    return 0;
}
