// Engine overhead per behaviour: a frame of 2000 behaviours on 2000 objects, no physics.
#include <benchmark/benchmark.h>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {
// Measures what the engine spends per frame on many small components: the scene builder places
// 2000 objects with a Spinner each, and each Tick makes them turn their transforms. One tick
// before the loop keeps first-frame work out of the timing.
struct Spinner : Behaviour {
    float angle = 0;
    void Update() override {
        angle += 90.0f * Time::deltaTime();
        transform().SetLocalEulerAngles({0, angle, 0});
    }
};

void BM_FrameOf2000Behaviours(benchmark::State& state) {
    SceneManager::Reset();
    Time::Reset();
    SceneManager::Register("Bench", [](Scene& s) {
        for (int i = 0; i < 2000; ++i) {
            auto& o = s.CreateObject("Obj");
            o.transform().SetPosition({static_cast<float>(i % 50), 0, static_cast<float>(i / 50)});
            o.AddComponent<Spinner>();
        }
    });
    SceneManager::LoadScene("Bench");
    FrameLoop loop;
    loop.Tick(1.0f / 60.0f);
    for (auto _ : state) loop.Tick(1.0f / 60.0f);
    // The inverted rate is time per behaviour: a frame of 100 us over 2000 behaviours gives 50 ns.
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(2000.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    SceneManager::Reset();
}
BENCHMARK(BM_FrameOf2000Behaviours)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
