#include "app/ScriptTouchTarget.h"

namespace app {

// Until the UI module offers its element query there is nothing touchable to find.
std::optional<platform::Vector2> FindScriptTouchTarget(const std::string&) { return std::nullopt; }

}  // namespace app
