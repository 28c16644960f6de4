// The frame tick of the game scene at full load (bench/FullLoad.h: the densest traffic, 40
// pedestrians, 10 armed enemies, five stars of police, the player driving downtown), without
// rendering, beside the physics step of the same scene alone. Bound: 1.1 ms a frame on one core.
#include <benchmark/benchmark.h>
#include <execinfo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <new>
#include <vector>

#include "FullLoad.h"
#include "platform/physics/PhysicsWorld.h"
#include "world/CarSpawnScript.h"
#include "world/SpawnPolice.h"

// Allocations on the timed thread, counted by a replaced operator new: ours and the standard
// library's (Bullet allocates from its own pools through malloc, which is not counted). With
// BAYSIDE_ALLOC_SITES set the frame's allocating callers are listed too (addresses for
// addr2line), for finding them.
namespace {
thread_local bool gCounting = false, gSites = false;
thread_local long gAllocations = 0;
std::map<void*, long>* gSiteCounts = nullptr;

void* Allocate(std::size_t n) {
    if (gCounting) {
        ++gAllocations;
        if (gSites) {
            // The map's own nodes are neither counted nor traced.
            gSites = gCounting = false;
            void* frames[8];
            const int k = backtrace(frames, 8);
            for (int i = 2; i < k; ++i) ++(*gSiteCounts)[frames[i]];
            gSites = gCounting = true;
        }
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace platform;

namespace {

constexpr double kBoundUs = 1100;

// CPU time of the calling thread in microseconds: the work done on one core, which other load
// on a shared machine does not stretch the way it stretches the wall time.
double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

void BM_FrameAtFullLoad(benchmark::State& state) {
    bench_support::FullLoad load;
    std::string error;
    if (!load.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Officers come every few seconds up to the level's nine.
    for (int i = 0; i < 60 * 120; ++i) {
        load.Tick();
        // A dialog that stops the game (game over, level up, bug report) would leave nothing to time.
        if (Time::timeScale() == 0) {
            state.SkipWithError(("the game stopped after " + std::to_string(i) + " frames").c_str());
            return;
        }
        if (i % 600 == 0) load.TopUp();
    }
    load.TopUp();
    const int pedestrians = load.Pedestrians(), enemies = load.Enemies();
    SpawnPolice* police = load.scene->Find("SpawnPolice")->GetComponent<SpawnPolice>();
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(state.max_iterations));
    double wall = 0;
    long frameAllocs = 0;
    std::map<void*, long> sites;
    gSiteCounts = &sites;
    const bool traceSites = std::getenv("BAYSIDE_ALLOC_SITES") != nullptr;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuUs();
        gAllocations = 0;
        gSites = traceSites;
        gCounting = true;
        load.Tick();
        gCounting = gSites = false;
        frameAllocs += gAllocations;
        frames.push_back(ThreadCpuUs() - c0);
        wall += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
    double total = 0;
    for (double f : frames) total += f;
    const double us = frames.empty() ? 0 : total / static_cast<double>(frames.size());
    wall = frames.empty() ? 0 : wall / static_cast<double>(frames.size());
    std::sort(frames.begin(), frames.end());
    const double p99 = frames.empty() ? 0 : frames[frames.size() * 99 / 100];
    const double median = frames.empty() ? 0 : frames[frames.size() / 2];
    // Other work on the machine stretches even a thread's CPU time (shared caches and cores):
    // the load is said beside the figure.
    double loadAvg[1] = {0};
    if (getloadavg(loadAvg, 1) != 1) loadAvg[0] = 0;
    const int cars = CarSpawnScript::TotalCars;
    // The physics step alone, on the same bodies: one fixed step a frame at 60 fps.
    PhysicsWorld& world = load.scene->System<PhysicsWorld>();
    double physics = 0;
    const int steps = 300;
    gAllocations = 0;
    for (int i = 0; i < steps; ++i) {
        const double c0 = ThreadCpuUs();
        gCounting = true;
        world.FixedStep(Time::fixedDeltaTime());
        gCounting = false;
        physics += ThreadCpuUs() - c0;
    }
    physics /= steps;
    const double physicsAllocs = static_cast<double>(gAllocations) / steps;
    if (traceSites) {
        std::vector<std::pair<long, void*>> top;
        for (auto [at, n] : sites) top.push_back({n, at});
        std::sort(top.rbegin(), top.rend());
        for (size_t i = 0; i < top.size() && i < 60; ++i) {
            char** name = backtrace_symbols(&top[i].second, 1);
            std::printf("  %6.2f a frame  %s\n", static_cast<double>(top[i].first) / static_cast<double>(frames.size()),
                        name ? name[0] : "?");
            std::free(name);
        }
    }
    gSiteCounts = nullptr;
    const Vector3 at = load.car->transform().position();
    state.counters["us_per_frame"] = us;
    state.counters["us_wall_per_frame"] = wall;
    state.counters["us_p99"] = p99;
    state.counters["us_physics_step"] = physics;
    state.counters["allocs_per_frame"] = frames.empty() ? 0 : static_cast<double>(frameAllocs) / frames.size();
    state.counters["allocs_per_physics_step"] = physicsAllocs;
    state.counters["traffic"] = cars;
    state.counters["pedestrians"] = pedestrians;
    state.counters["police"] = police ? police->TotalEnemies : 0;
    std::printf("frame tick at full load (%d pedestrians, %d enemies, %d officers, %d traffic cars, the player "
                "driving downtown: %d lane nodes passed, %d put back, now at %.0f %.0f): %.0f us of CPU per frame, median "
                "%.0f, 99th percentile %.0f (bound %.0f: %s; %.0f us wall; load %.0f); the physics step alone: %.0f us "
                "(%.0f%%); allocations: %.1f a frame, %.1f a physics step\n",
                pedestrians, enemies, police ? police->TotalEnemies : 0, cars, load.driver->arrivals,
                load.driver->resets, at.x, at.z, us, median, p99, kBoundUs, us <= kBoundUs ? "within" : "OVER", wall,
                loadAvg[0], physics, us > 0 ? 100 * physics / us : 0,
                frames.empty() ? 0.0 : static_cast<double>(frameAllocs) / static_cast<double>(frames.size()),
                physicsAllocs);
    SceneManager::Reset();
}
BENCHMARK(BM_FrameAtFullLoad)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
