/*
 * Sets up everything needed to get in and out of a car by pressing the hub's switch button, and
 * steps time until the player's mode changes. Start builds the scene and lets it settle; after
 * that the accessors look objects up afresh, through the scene or the hub, instead of keeping
 * pointers. Statics carry much of the state, such as the mode, the current car and the stick
 * input, so they are cleared both before and after each test.
 */
#pragma once

#include <functional>

#include "combat/GunIK.h"
#include "content/CameraAndSun.h"
#include "content/CarEntryContent.h"
#include "content/GameLayers.h"
#include "content/Hud.h"
#include "content/templates/Car.h"
#include "content/templates/PlayerTemplate.h"
#include "core/GUIControls.h"
#include "core/Statics.h"
#include "platform/audio/AudioListener.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Screen.h"
#include "player/CameraOrbit.h"
#include "player/ControlScript.h"
#include "support/SceneFixture.h"
#include "vehicles/CarEnterExit.h"
#include "vehicles/VehicleCamera.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleInputButtons.h"
#include "world/SeekSteer.h"

// The HUD hub, flat ground, one car from the game's template with a traffic driver, the player
// and the game camera; no city. The player's feet and the car's pose are the test's choice.
class CarEntryFixture : public testing_support::SceneFixture {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        SceneFixture::SetUp();
        platform::Log::SetPrintEnabled(false);
        platform::Physics::ResetSettings();
        platform::Screen::SetSize(1280, 720);
        platform::AudioListener::pause = false;
        // An in-memory store keeps the tests away from preferences saved on disk.
        platform::PreferenceStore::Instance().OpenInMemory();
        Statics::ResetAll();
        ControlScript::Input = {};
    }
    // The scene goes first, so whatever its objects write to the statics on their way out is
    // cleared as well.
    void TearDown() override {
        SceneFixture::TearDown();
        Statics::ResetAll();
        ControlScript::Input = {};
        platform::PreferenceStore::Instance().OpenInMemory();
        platform::Log::SetPrintEnabled(true);
    }

    // Car at the origin heading +z (driver's door on its -x side) unless told otherwise.
    void Start(platform::Vector3 feet, std::function<void(platform::Scene&)> extra = {}, float carYaw = 0) {
        Load([=](platform::Scene& s) {
            platform::Scene::BuildScope build(s);
            content::RegisterGameLayers();
            content::templates::RegisterCar();
            GUIControls& hub = content::BuildHub(s);
            hub.EnableStartscreen = false;
            platform::SceneObject& ground = s.CreateObject("Ground");
            ground.SetLayer(content::layers::Road);
            ground.transform().SetPosition({0, -0.5f, 0});
            ground.AddComponent<platform::BoxCollider>()->SetSize({400, 1, 400});
            platform::SceneObject* car = platform::Instantiate(content::templates::kCarPrefab, {0, 0.02f, 0},
                                                               platform::Quaternion::Euler(0, carYaw, 0), nullptr, &s);
            // A driver with no network to drive: it stays off, so only the entry and exit touch it.
            car->AddComponent<SeekSteer>()->SetEnabled(false);
            if (hub.Canvas) AttachCarButtons(*hub.Canvas);
            platform::SceneObject& player = content::BuildPlayer(s, feet, 90);
            platform::SceneObject& camera = content::BuildGameCamera(s, player);
            content::ConnectPlayerCamera(player, camera);
            content::ConnectHub(hub, player, camera);
            // Hub, player and camera must all exist before they are connected to each other, so
            // these calls come after the ones that build them.
            content::ConnectCarEntry(hub, player);
            // Runs last, when the car can already be found as "Car(Clone)", and before the first
            // frame, so a test can resize areas or add objects in time for the start.
            if (extra) extra(s);
        });
        Run(1.0f);  // settle on the ground, areas noticed
    }

    GUIControls& hub() { return *GUIControls::Find(); }
    // Dereferences without a check, so the clone must keep its name. A test that adds a second car
    // should rename that one, or the lookup becomes ambiguous.
    platform::SceneObject& car() { return *scene().Find(std::string(content::templates::kCarPrefab) + "(Clone)"); }
    platform::Transform& carPart(const char* name) { return *car().transform().Find(name); }
    platform::SceneObject& player() { return *hub().Player; }
    platform::RigidBody& carBody() { return *car().GetComponent<platform::RigidBody>(); }
    VehicleController& controller() { return *car().GetComponent<VehicleController>(); }
    CameraOrbit& orbit() { return *hub().PlayerCamera->gameObject().GetComponent<CameraOrbit>(); }
    VehicleCamera& vehicleCamera() { return *hub().CarCamera; }
    // Euler angles may come back as 0 to 360; DeltaAngle turns them into a signed swing, so 350
    // reads as -10.
    float doorYaw() { return platform::Mathf::DeltaAngle(0, carPart("CarDoor").localEulerAngles().y); }
    PlayerMode mode() { return GUIControls::Mode(); }

    void Run(float seconds) { Seconds(seconds, kDt); }
    // Runs until `done` holds, at most `limit` seconds; the seconds it took, or -1.
    float RunUntil(const std::function<bool()>& done, float limit) {
        // The condition is tested before each step, so one that already holds returns 0 without
        // running a frame. Being called once a frame, it can also record peaks such as the widest
        // door angle.
        for (float t = 0; t <= limit; t += kDt) {
            if (done()) return t;
            Frames(1, kDt);
        }
        return done() ? limit : -1;
    }
    // Presses the button once, so the player must already stand in a car's area. The default limit
    // outlasts the 10 s fallback: success alone does not prove that the door worked.
    float Enter(float limit = 12) {
        hub().OnSwitchCarClick();
        return RunUntil([this] { return mode() == PlayerMode::Driving; }, limit);
    }
};
