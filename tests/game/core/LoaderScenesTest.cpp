#include "CoreFixture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RawImage.h"

using platform::SceneManager;

TEST_F(CoreFixture, LoadersHandOnToTheGameSceneAndCountTheStart) {
    SceneManager::LoadScene(content::StartSceneName());
    EXPECT_EQ(SceneManager::activeName(), "StartScreen 1");
    Frames(1);
    EXPECT_EQ(platform::Time::targetFrameRate(), 90);
    EXPECT_EQ(platform::Time::timeScale(), 0);
    Frames(1);
    EXPECT_EQ(SceneManager::activeName(), "StartScreen");
    Frames(1);
    EXPECT_EQ(SceneManager::activeName(), "FreeRoam 11");
    EXPECT_EQ(prefs().GetInt("TotalStarts"), 1);
    // The game scene's start-up sets time going again.
    EXPECT_EQ(platform::Time::timeScale(), 1);
    // Reloading the game scene is not a new start.
    SceneManager::ReloadActiveScene();
    Frames(2);
    EXPECT_EQ(prefs().GetInt("TotalStarts"), 1);
}

// The spinner of the second loader, when the game scene is slow to come: hidden for two
// seconds of real time, then turning at 200 degrees a second, clockwise, wrapping at -360.
TEST_F(CoreFixture, SpinnerShowsAfterTwoSecondsAndTurns) {
    // Without the game scene registered the load is refused and the loader stays up.
    SceneManager::Reset();
    SceneManager::Register("Loader", [](platform::Scene& s) {
        platform::RawImage* img = s.CreateObject("Spinner").AddComponent<platform::RawImage>();
        s.CreateObject("StartScreen").AddComponent<StartScreenScript>()->Image = img;
    });
    SceneManager::LoadScene("Loader");
    auto* script = SceneManager::GetActiveScene()->FindObjectOfType<StartScreenScript>();
    ASSERT_NE(script, nullptr);
    Frames(1);
    EXPECT_TRUE(script->StartScreen);
    EXPECT_FALSE(script->Image->enabled());
    platform::Time::SetTimeScale(0);  // real time drives the spinner
    Seconds(1.9f, 0.1f);
    EXPECT_FALSE(script->Image->enabled());
    Seconds(0.1f, 0.1f);  // just past 2 s: the first turned frame
    EXPECT_TRUE(script->Image->enabled());
    EXPECT_NEAR(script->Rotation, -20, 0.01f);
    EXPECT_NEAR(script->Image->transform().localEulerAngles().z, 340, 0.01f);
    Seconds(1.8f, 0.1f);  // 18 more frames: -380 passes -360 and wraps to 0
    EXPECT_NEAR(script->Rotation, 0, 0.01f);
}
