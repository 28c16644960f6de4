#pragma once

#include <string>

namespace platform {

// Unknown names in game code do nothing, as the game expects; each distinct message is logged
// once per process so that a per-frame call does not flood the log.
void AnimationWarningOnce(const std::string& message);

}  // namespace platform
