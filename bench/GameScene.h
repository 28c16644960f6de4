#pragma once

// The game scene loaded on a fresh engine, as the game starts it, for the benchmarks that
// measure the real game.

#include "content/Content.h"
#include "core/GUIControls.h"
#include "core/StartScreenScript.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"

namespace bench_support {

// False when the game scene is not registered.
inline bool LoadFreshGameScene(int width, int height) {
    platform::SceneManager::Reset();
    platform::QualitySettings::Reset();
    platform::Time::Reset();
    platform::Screen::SetSize(width, height);
    GUIControls::ResetStatics();
    content::RegisterContent();
    return platform::SceneManager::LoadScene(StartScreenScript::GameScene);
}

}  // namespace bench_support
