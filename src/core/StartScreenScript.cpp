/*
 * Start picks this instance's role from the name of its scene and begins the matching asynchronous
 * load; Update then works only where Start has set StartScreen. The spinner runs on unscaled time,
 * because the first loader sets the time scale to 0.
 */
#include "core/StartScreenScript.h"

#include "core/SaveKeys.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/Time.h"
#include "platform/ui/RawImage.h"

namespace {
constexpr int kTargetFrameRate = 90;
constexpr float kSpinnerDelay = 2;       // real seconds before the spinner shows
constexpr float kSpinnerSpeed = -200;    // degrees per real second (clockwise)
}  // namespace

void StartScreenScript::Start() {
    platform::Time::SetTargetFrameRate(kTargetFrameRate);
    if (scene().name() == FirstLoader) {
        platform::Time::SetTimeScale(0);
        platform::SceneManager::LoadSceneAsync(SecondLoader);
        return;
    }
    StartScreen = true;
    if (Image) Image->SetEnabled(false);
    platform::SceneManager::LoadSceneAsync(GameScene);
    auto& prefs = platform::PreferenceStore::Instance();
    // A missing key reads as 0, so the first start stores 1. The first loader has returned before
    // this, so it adds nothing to the count.
    prefs.SetInt(SaveKeys::TotalStarts, prefs.GetInt(SaveKeys::TotalStarts) + 1);
}

void StartScreenScript::Update() {
    if (!StartScreen) return;
    const float dt = platform::Time::unscaledDeltaTime();
    ShowTimer += dt;
    if (ShowTimer <= kSpinnerDelay || !Image) return;
    if (!Image->enabled()) Image->SetEnabled(true);
    Rotation += dt * kSpinnerSpeed;
    // A full turn takes 1.8 seconds. The overshoot is dropped, not carried over: -361 becomes 0,
    // not -1.
    if (Rotation < -360) Rotation = 0;
    Image->transform().SetLocalRotation(platform::Quaternion::Euler(0, 0, Rotation));
}
