/*
 * Ties the scene names held by StartScreenScript to the functions that build those scenes, and has
 * GUIControls publish its static state.
 */
#include "content/Content.h"

#include "content/FreeRoamScene.h"
#include "content/LoaderScenes.h"
#include "core/GUIControls.h"
#include "core/StartScreenScript.h"
#include "platform/scene/SceneManager.h"

namespace content {

void RegisterContent() {
    platform::SceneManager::Register(StartScreenScript::FirstLoader, BuildFirstLoader);
    platform::SceneManager::Register(StartScreenScript::SecondLoader, BuildSecondLoader);
    platform::SceneManager::Register(StartScreenScript::GameScene, BuildFreeRoam);
    GUIControls::PublishStaticState();
}

// This must stay one of the names registered above.
std::string StartSceneName() { return StartScreenScript::FirstLoader; }

}  // namespace content
