// The frame tick of the game scene at full load (bench/FullLoad.h: the densest traffic, 40
// pedestrians, 10 armed enemies, five stars of police, the player driving downtown), without
// rendering, beside the physics step of the same scene alone. Bound: 1.1 ms a frame on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <vector>

#include "FullLoad.h"
#include "platform/physics/PhysicsWorld.h"
#include "world/CarSpawnScript.h"
#include "world/SpawnPolice.h"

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
    double wall = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuUs();
        load.Tick();
        frames.push_back(ThreadCpuUs() - c0);
        wall += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
    double total = 0;
    for (double f : frames) total += f;
    const double us = frames.empty() ? 0 : total / static_cast<double>(frames.size());
    wall = frames.empty() ? 0 : wall / static_cast<double>(frames.size());
    std::sort(frames.begin(), frames.end());
    const double p99 = frames.empty() ? 0 : frames[frames.size() * 99 / 100];
    const int cars = CarSpawnScript::TotalCars;
    // The physics step alone, on the same bodies: one fixed step a frame at 60 fps.
    PhysicsWorld& world = load.scene->System<PhysicsWorld>();
    double physics = 0;
    const int steps = 300;
    for (int i = 0; i < steps; ++i) {
        const double c0 = ThreadCpuUs();
        world.FixedStep(Time::fixedDeltaTime());
        physics += ThreadCpuUs() - c0;
    }
    physics /= steps;
    const Vector3 at = load.car->transform().position();
    state.counters["us_per_frame"] = us;
    state.counters["us_wall_per_frame"] = wall;
    state.counters["us_p99"] = p99;
    state.counters["us_physics_step"] = physics;
    state.counters["traffic"] = cars;
    state.counters["pedestrians"] = pedestrians;
    state.counters["police"] = police ? police->TotalEnemies : 0;
    std::printf("frame tick at full load (%d pedestrians, %d enemies, %d officers, %d traffic cars, the player "
                "driving downtown: %d lane nodes passed, %d put back, now at %.0f %.0f): %.0f us of CPU per frame, 99th "
                "percentile %.0f (bound %.0f: %s; %.0f us wall); the physics step alone: %.0f us (%.0f%%)\n",
                pedestrians, enemies, police ? police->TotalEnemies : 0, cars, load.driver->arrivals, load.driver->resets, at.x, at.z, us,
                p99, kBoundUs, us <= kBoundUs ? "within" : "OVER", wall, physics, us > 0 ? 100 * physics / us : 0);
    SceneManager::Reset();
}
BENCHMARK(BM_FrameAtFullLoad)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
