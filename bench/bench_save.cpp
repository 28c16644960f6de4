// A whole save at a house as the save dialog's Yes makes it: coins, the start house, owned
// houses, cars and weapons, every weapon's ammunition, experience, level and the mission
// positions, in one batch committed to the preference store's file (WAL, synchronous=FULL: on
// the disk when the call returns). The store lives in a fresh directory beside the benchmark.
// Bound: 5 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "GameScene.h"
#include "content/Content.h"
#include "core/GUIControls.h"
#include "core/SaveGameScript.h"
#include "core/SaveKeys.h"
#include "core/StartScreenScript.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"

using namespace platform;

namespace {

constexpr double kBoundMs = 5;
std::vector<double> gSaves;
int gKeys = 0;

void BM_WholeSave(benchmark::State& state) {
    Log::SetPrintEnabled(false);
    const auto dir = std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                     ("save-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    auto& prefs = PreferenceStore::Instance();
    prefs.Open(dir);
    if (!bench_support::LoadFreshGameScene(1280, 720)) {
        state.SkipWithError("the game scene is not registered");
        return;
    }
    FrameLoop loop;
    loop.Tick(1.0f / 60.0f);
    GUIControls* hub = GUIControls::Find();
    SaveGameScript* save = SaveGameScript::Find();
    if (!hub || !save) {
        state.SkipWithError("no hub or save script");
        return;
    }
    hub->OnPlayButtonClick();
    for (int i = 0; i < 30; ++i) loop.Tick(1.0f / 60.0f);
    const int house = 1;
    for (auto _ : state) {
        GUIControls::TotalCoins += 10;  // something changed since the last save
        const auto t0 = std::chrono::steady_clock::now();
        prefs.RunBatch([&] {
            prefs.SetInt(SaveKeys::TotalCoins, GUIControls::TotalCoins);
            for (int i = 1; i <= SaveKeys::HouseCount; ++i) prefs.SetInt(SaveKeys::StartInHouse(i), i == house ? 1 : 0);
            save->SaveGameStats();
        });
        gSaves.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    gKeys = static_cast<int>(prefs.Keys().size());
    state.counters["keys_stored"] = gKeys;
    SceneManager::Reset();
    prefs.OpenInMemory();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WholeSave)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gSaves.empty()) return 0;
    std::vector<double> s = gSaves;
    std::sort(s.begin(), s.end());
    const double median = s[s.size() / 2];
    std::printf("whole save (one durable batch, %d keys in the store): %.2f ms median, %.2f ms worst of %zu "
                "(bound %.0f: %s)\n",
                gKeys, median, s.back(), s.size(), kBoundMs, median <= kBoundMs ? "within" : "OVER");
    return 0;
}
