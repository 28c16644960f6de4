#pragma once

#include <string>

namespace content {

// Registers every scene and template of the game with the engine.
void RegisterContent();
// The scene the game starts in.
std::string StartSceneName();

}  // namespace content
