#pragma once

#include <string>

#include "app/GlApi.h"

namespace app {

// Command-line settings shared by the window and the headless runner.
struct AppOptions {
    bool headless = false;
    std::string script;          // --script FILE
    std::string dataDir;         // --data-dir DIR (default: XDG data dir, filled in at start-up)
    std::string remoteConfig;    // --remote-config FILE
    unsigned seed = 1;           // --seed N
    int screenWidth = 1280;      // --screen WxH
    int screenHeight = 720;
    int cpuCount = 0;            // --cpu COUNTxMHZ (0: read from the machine)
    int cpuMhz = 0;
    std::string ads = "finished";  // --ads finished|skipped|failed|unavailable
    int fps = 60;                // --fps N: fixed frame rate of headless runs
    std::string screenshot;      // --screenshot FILE
    GlApi gl = GlApi::Core;      // --gl core|es (default: BAYSIDE_GL, else core)
};

// Plays in a window until the player quits; returns the process exit status.
int RunWindow(const AppOptions& options);

}  // namespace app
