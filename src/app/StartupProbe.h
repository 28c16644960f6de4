#pragma once

#include <memory>
#include <string>

namespace app {

class InputMapping;

// Start-up timing for the benchmark: with BAYSIDE_STARTUP_PROBE set, the window reports on
// stderr the first frame shown of every scene ("probe: first frame of 'NAME' at N ms"), taps
// Play once the game scene's start screen is up, reports the first frame after it ("probe: first
// frame of play at N ms") and quits. Times run from the window opening.
class StartupProbe {
public:
    // Null unless the environment asks for it.
    static std::unique_ptr<StartupProbe> FromEnvironment();
    // After each frame has been shown; false when the run should end.
    bool AfterFrame(InputMapping& mapping);

private:
    double Ms() const;
    std::string lastScene_;
    int stage_ = 0;  // 0 waiting for the start screen, 1 finger down, 2 lifted, 3 done
    int framesInScene_ = 0;
    long long start_ = 0;
};

}  // namespace app
