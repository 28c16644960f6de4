#include "content/Content.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace content {

// Until the game's scenes exist: a flat ground and a placeholder player, so that the
// runner and the window have something to run.
void RegisterContent() {
    platform::SceneManager::Register("Sandbox", [](platform::Scene& s) {
        auto& ground = s.CreateObject("Ground");
        ground.transform().SetLocalScale({100, 1, 100});
        auto& player = s.CreateObject("Player");
        player.SetTag("Player");
        player.transform().SetPosition({0, 1, 0});
    });
}

std::string StartSceneName() { return "Sandbox"; }

}  // namespace content
