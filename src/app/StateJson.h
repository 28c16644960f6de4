#pragma once

#include <optional>
#include <string>

#include "platform/services/StateNode.h"

namespace app {

// The state a scenario sees: scene, frame, time (game seconds), mode, CurrentPlayer,
// position (the object named "Player", [x, y, z]), dialogs, prefs (every stored key), then
// whatever the StateRegistry's providers publish (top-level providers may replace the
// defaults above; named ones add an object under their name).
platform::StateNode CollectState();

// One line of JSON, keys in the order they were set.
std::string StateToJson(const platform::StateNode& state);

// The value at a dotted path ("position.1", "ThirdPersonCharacter.Swimming"); list items
// by index, "length" of a list is its size. Empty when absent, with `why` saying which part
// is missing.
std::optional<platform::StateNode> FindStatePath(const platform::StateNode& state, const std::string& path,
                                                 std::string* why = nullptr);

}  // namespace app
