// Resident memory of the game at full load (bench/FullLoad.h) over five minutes of game time,
// headless and as fast as the machine runs it: the crowd and the enemies are topped up every
// 10 s as they fall, traffic and police come and go, shots and effects spawn and vanish.
// Samples the resident set every 10 s of game time; prints the peak and the growth from the
// end of the first minute to the end. Bounds: peak 250 MB, growth after the first minute under
// 5 MB (flat). BAYSIDE_MEMORY_MINUTES shortens or lengthens the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FullLoad.h"
#include "world/CarSpawnScript.h"

using namespace platform;

namespace {

constexpr double kPeakBoundMb = 250, kGrowthBoundMb = 5;

// "VmRSS" or "VmHWM" of this process in MB.
double StatusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::string(field).size() + 1) / 1024.0;
    return 0;
}

void BM_MemoryAtFullLoad(benchmark::State& state) {
    const char* env = std::getenv("BAYSIDE_MEMORY_MINUTES");
    const double minutes = env ? std::max(1.0, std::atof(env)) : 5.0;
    for (auto _ : state) {
        bench_support::FullLoad load;
        std::string error;
        if (!load.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const int frames = static_cast<int>(minutes * 60 * 60), perSample = 600;
        std::vector<double> rss;
        int minPed = 1000, spawned = 0;
        for (int i = 1; i <= frames; ++i) {
            load.Tick();
            if (Time::timeScale() == 0) {
                state.SkipWithError("the game stopped");
                return;
            }
            if (i % perSample == 0) {
                rss.push_back(StatusMb("VmRSS:"));
                minPed = std::min(minPed, load.Pedestrians());
                const int before = load.Pedestrians() + load.Enemies();
                load.TopUp();
                spawned += load.Pedestrians() + load.Enemies() - before;
            }
        }
        const double peak = StatusMb("VmHWM:");
        const size_t minute = rss.size() * 1 / static_cast<size_t>(minutes);
        const double atMinute = rss[std::min(minute, rss.size() - 1)], atEnd = rss.back();
        double maxAfter = 0;
        for (size_t k = minute; k < rss.size(); ++k) maxAfter = std::max(maxAfter, rss[k]);
        state.counters["peak_mb"] = peak;
        state.counters["rss_at_1_min_mb"] = atMinute;
        state.counters["rss_at_end_mb"] = atEnd;
        std::printf("memory over %.0f minutes of game time at full load (%d people and enemies spawned on top, "
                    "%d traffic cars at the end): peak resident %.0f MB (bound %.0f: %s); at 1 min %.1f MB, at the end "
                    "%.1f MB, highest after 1 min %.1f MB: growth %.1f MB (bound %.0f: %s)\n",
                    minutes, spawned, CarSpawnScript::TotalCars, peak, kPeakBoundMb,
                    peak <= kPeakBoundMb ? "within" : "OVER", atMinute, atEnd, maxAfter, maxAfter - atMinute,
                    kGrowthBoundMb, maxAfter - atMinute <= kGrowthBoundMb ? "flat" : "GROWING");
        SceneManager::Reset();
    }
}
BENCHMARK(BM_MemoryAtFullLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
