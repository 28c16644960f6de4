/*
 * Reports start-up times on stderr and taps Play by itself through InputMapping. AfterFrame has to
 * be called once per shown frame: in the game scene it moves stage_ on by at most one step per
 * call, so the finger goes down after one frame and up after the next, and the frame after that
 * counts as the first of play and ends the run.
 */
#include "app/StartupProbe.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/InputMapping.h"
#include "app/ScriptTouchTarget.h"
#include "core/StartScreenScript.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace app {

namespace {
constexpr long long kProbeFinger = 0x5057;  // a finger id no real touch screen hands out
long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

std::unique_ptr<StartupProbe> StartupProbe::FromEnvironment() {
    const char* v = std::getenv("BAYSIDE_STARTUP_PROBE");
    // A variable that is set but empty counts as not set.
    if (!v || !*v) return nullptr;
    auto p = std::make_unique<StartupProbe>();
    p->start_ = NowNs();
    return p;
}

double StartupProbe::Ms() const { return static_cast<double>(NowNs() - start_) / 1e6; }

bool StartupProbe::AfterFrame(InputMapping& mapping) {
    const std::string& name = platform::SceneManager::activeName();
    if (name != lastScene_) {
        lastScene_ = name;
        framesInScene_ = 0;
        std::fprintf(stderr, "probe: first frame of '%s' at %.1f ms\n", name.c_str(), Ms());
        std::fflush(stderr);
    }
    ++framesInScene_;
    if (name != StartScreenScript::GameScene) return true;
    switch (stage_) {
        case 0:
            // The start screen is up: a finger on Play, lifted on the next frame.
            if (auto at = FindScriptTouchTarget("Play")) {
                mapping.TouchDown(kProbeFinger, *at);
                stage_ = 1;
            }
            // Until Play can be touched the stage stays at 0, so the lookup is repeated after the
            // next frame.
            return true;
        case 1:
            mapping.TouchUp(kProbeFinger);
            std::fprintf(stderr, "probe: Play tapped at %.1f ms\n", Ms());
            stage_ = 2;
            return true;
        case 2:
            std::fprintf(stderr, "probe: first frame of play at %.1f ms\n", Ms());
            std::fflush(stderr);
            stage_ = 3;
            return false;
        default:
            return false;
    }
}

}  // namespace app
