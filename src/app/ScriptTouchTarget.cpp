#include "app/ScriptTouchTarget.h"

#include "platform/scene/SceneManager.h"
#include "platform/ui/UIQuery.h"

namespace app {

std::optional<platform::Vector2> FindScriptTouchTarget(const std::string& name) {
    platform::Scene* scene = platform::SceneManager::GetActiveScene();
    if (!scene) return std::nullopt;
    return platform::UIQuery::FindTouchable(*scene, name);
}

}  // namespace app
