#pragma once

#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace app {

// Exit statuses of the executable.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;    // a failed expectation or step, an unreadable store
constexpr int kExitUsage = 2;     // a bad flag, value or script line

enum class RunMode { Window, Headless, Prefs, Help };

struct CommandLine {
    RunMode mode = RunMode::Window;
    AppOptions options;
    std::vector<std::string> prefsArgs;  // the words after "prefs"
};

// Parses the arguments after the program name. Flags may come before or after "prefs" and
// take their value as the next word or after '=' (--seed=7). On a bad flag or value returns
// false and `error` names it.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// What --help prints.
std::string HelpText();

// Fills in the default data directory when none was given and creates it.
bool PrepareDataDirectory(AppOptions& options, std::string& error);

// Points the process-wide services at the options: data directory, preference store,
// remote configuration, analytics, bug reports, screen size, processor, adverts, random seed
// and the OpenGL the window and screenshots ask for.
// Returns false with a message when the store or the configuration cannot be used.
bool ApplyOptions(const AppOptions& options, std::string& error);

}  // namespace app
