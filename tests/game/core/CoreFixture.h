#pragma once

#include <functional>
#include <string>

#include "combat/GunIK.h"
#include "content/Content.h"
#include "content/FreeRoamScene.h"
#include "core/GUIControls.h"
#include "core/StartScreenScript.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Analytics.h"
#include "platform/services/Device.h"
#include "platform/ui/Screen.h"
#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/RemoteConfig.h"
#include "platform/time/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/scene/SceneObject.h"
#include "player/CameraControls.h"
#include "player/CameraOrbit.h"
#include "support/SceneFixture.h"
#include "vehicles/MotorScript.h"
#include "vehicles/VehicleController.h"
#include "world/CarSpawnScript.h"
#include "world/SeekSteer.h"

// The game scene on a fresh process: statics zeroed, an empty in-memory store, no remote
// configuration, a 4 x 1800 MHz device with a 1280 x 720 screen.
class CoreFixture : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        platform::Log::SetPrintEnabled(false);
        Statics::ResetAll();
        platform::PreferenceStore::Instance().OpenInMemory();
        platform::RemoteConfig::Instance().Clear();
        platform::Analytics::Instance().ClearEvents();
        platform::QualitySettings::Reset();
        platform::AudioListener::pause = false;
        platform::Device::SetProcessor(4, 1800);
        platform::Screen::SetSize(1280, 720);
        content::RegisterContent();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        platform::Device::ResetProcessor();
        platform::Screen::SetSize(1280, 720);
        platform::PreferenceStore::Instance().OpenInMemory();
        platform::RemoteConfig::Instance().Clear();
        platform::Log::SetPrintEnabled(true);
    }

    platform::PreferenceStore& prefs() { return platform::PreferenceStore::Instance(); }
    platform::RemoteConfig& remote() { return platform::RemoteConfig::Instance(); }

    // Loads the game scene (plus `extra` built after it) and runs its first frame, so the
    // hub's start-up has run.
    GUIControls& StartGame(std::function<void(platform::Scene&)> extra = {}) {
        platform::SceneManager::Register("Game", [extra](platform::Scene& s) {
            content::BuildFreeRoam(s);
            if (extra) extra(s);
        });
        platform::SceneManager::LoadScene("Game");
        Frames(1);
        return hub();
    }
    // The same without the start screen: time runs from the first frame.
    GUIControls& StartPlaying(std::function<void(platform::Scene&)> extra = {}) {
        return StartGame([extra](platform::Scene& s) {
            if (GUIControls* h = s.Find("GUI")->GetComponent<GUIControls>()) h->EnableStartscreen = false;
            if (extra) extra(s);
        });
    }
    GUIControls& hub() {
        GUIControls* h = GUIControls::Find();
        EXPECT_NE(h, nullptr);
        return *h;
    }
    // Reloads the active scene and runs the new scene's first frame.
    GUIControls& Reload() {
        platform::SceneManager::ReloadActiveScene();
        Frames(1);
        return hub();
    }
};
