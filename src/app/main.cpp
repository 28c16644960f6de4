/*
 * Turns the command line into one run mode and its outcome into an exit status. Help returns
 * before the data directory is touched; the other modes start only once that directory is
 * prepared. Errors go to stderr, whether they come back as a message or as an exception.
 */
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Cli.h"
#include "app/Headless.h"
#include "app/PrefsTool.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/PreferenceStore.h"

namespace {

// The scene goes before the process-wide services, whichever way main is left: its behaviours
// talk to the log, the store and the audio backend as they are torn down.
struct SceneTearDown {
    SceneTearDown() = default;
    SceneTearDown(const SceneTearDown&) = delete;
    SceneTearDown& operator=(const SceneTearDown&) = delete;
    ~SceneTearDown() { platform::SceneManager::Reset(); }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace app;
    CommandLine cl;
    std::string error;
    if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), cl, error)) {
        std::cerr << "bayside: " << error << "\n";
        return kExitUsage;
    }
    if (cl.mode == RunMode::Help) {
        std::cout << HelpText();
        return kExitOk;
    }
    if (!PrepareDataDirectory(cl.options, error)) {
        std::cerr << "bayside: " << error << "\n";
        return kExitUsage;
    }
    // Declared outside the try block, so the scene is reset only after the chosen mode has
    // returned, or after its exception has been reported.
    SceneTearDown tearDown;
    try {
        switch (cl.mode) {
            case RunMode::Prefs: {
                // The braces around this case keep the store local, since later case labels may
                // not jump over its initialisation.
                platform::PreferenceStore store(cl.options.dataDir);
                return RunPrefsTool(cl.prefsArgs, store, std::cout, std::cerr);
            }
            case RunMode::Headless:
                return RunHeadless(cl.options, std::cout, std::cerr);
            case RunMode::Window:
                if (!ApplyOptions(cl.options, error)) {
                    std::cerr << "bayside: " << error << "\n";
                    return kExitFailed;
                }
                return RunWindow(cl.options);
            // Already answered above; the case only keeps the mode named in the switch.
            case RunMode::Help:
                break;
        }
    } catch (const std::exception& e) {
        std::cerr << "bayside: " << e.what() << "\n";
        return kExitFailed;
    }
    return kExitOk;
}
