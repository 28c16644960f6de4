#pragma once

#include <optional>
#include <string>

#include "platform/math/Vector2.h"

namespace app {

// Screen position (pixels, origin bottom-left) of the first active, touchable UI element
// named `name` in the active scene: where `tap`, `press`, `stick` and `look` put a finger.
std::optional<platform::Vector2> FindScriptTouchTarget(const std::string& name);

// Why the game hides the element `name` in its present mode, when it is a control that some
// modes leave out (the stick while steering with buttons or flying); empty otherwise.
std::string ExplainMissingTouchTarget(const std::string& name);

}  // namespace app
