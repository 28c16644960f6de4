#pragma once

#include <string>
#include <vector>

#include "app/Script.h"

// The scenario commands that set up a scene (tests and bug reports only): goto, face, spawn.
namespace app {

// A kind of object `spawn` can place.
struct SpawnKind {
    const char* name;
    const char* what;  // one line for --help
};
// Every kind `spawn` knows, in the order --help lists them. Later features add theirs here.
const std::vector<SpawnKind>& SpawnKinds();

bool IsSetupCommand(const std::string& word);
// Checks and fills `c` from the words of one line; false with `error` ("goto: ...").
bool ParseSetupCommand(const std::vector<std::string>& words, ScriptCommand& c, std::string& error);
// Runs it on the active scene; false with `error`.
bool RunSetupCommand(const ScriptCommand& c, std::string& error);
// The lines of --help that describe these commands.
std::string SetupCommandsHelp();

}  // namespace app
