/*
 * Builds a small world with the templated player and its follow camera, then lets a test hold a
 * stick deflection and step time. The game keeps much of its state in statics, so these are reset
 * both before and after a test. StartPlayer has to run before the accessors, which dereference
 * their look-ups unchecked; after that, Stick sets the input and Run lets the scene respond to it.
 */
#pragma once

#include <functional>

#include "combat/CharacterWeapon.h"
#include "combat/GunIK.h"
#include "content/templates/PlayerTemplate.h"
#include "core/GUIControls.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"
#include "platform/ui/Screen.h"
#include "player/CameraControls.h"
#include "player/CameraOrbit.h"
#include "player/ControlScript.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"
#include "support/SceneFixture.h"
#include "vehicles/CarScript.h"
#include "vehicles/HelicopterControls.h"
#include "vehicles/MotorScript.h"

// Every class's statics back to a fresh process, then the camera speed the hub's start-up
// would set.
inline void ResetPlayerStatics() {
    // The reset comes first, since it would wipe the two camera values set below.
    Statics::ResetAll();
    CameraControls::CameraVelocity = 1;
    CameraControls::Multiplier01 = 1;
}

// A player on a fixture world: flat ground whose top is at y = 0 (or what `world` builds),
// the player template standing at `feet` facing +x, and the follow camera behind it. The
// stick is driven through ControlScript::Input, as the stick area would.
class PlayerFixture : public testing_support::SceneFixture {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        SceneFixture::SetUp();
        platform::Log::SetPrintEnabled(false);
        platform::Physics::ResetSettings();
        platform::Screen::Reset();
        platform::AudioListener::pause = false;
        // Done here rather than in StartPlayer, so a test can set a static before it loads the
        // scene and can load more than once.
        ResetPlayerStatics();
    }
    void TearDown() override {
        // The scene goes first, so statics written during its teardown are reset too.
        SceneFixture::TearDown();
        ResetPlayerStatics();
        platform::Log::SetPrintEnabled(true);
    }

public:
    // A static box: centre, full size, optional rotation, on layer 0 unless told.
    static platform::SceneObject& Box(platform::Scene& s, const char* name, platform::Vector3 centre,
                                      platform::Vector3 size, platform::Vector3 euler = {}, int layer = 0) {
        platform::SceneObject& o = s.CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(centre);
        o.transform().SetEulerAngles(euler);
        // The size is carried by the scale: the default ground, centred at -0.5 with height 1, has
        // its top at -0.5 + 0.5 = 0.
        o.transform().SetLocalScale(size);
        o.AddComponent<platform::BoxCollider>();
        return o;
    }

protected:
    platform::Scene& StartPlayer(platform::Vector3 feet = {0, 0, 0},
                                 std::function<void(platform::Scene&)> world = {}) {
        // Captured by value, so the builder stays usable after this call returns. A given world
        // replaces the default ground and must bring its own.
        return Load([feet, world](platform::Scene& s) {
            platform::Scene::BuildScope build(s);
            if (world)
                world(s);
            else
                Box(s, "Ground", {0, -0.5f, 0}, {400, 1, 400});
            platform::SceneObject& player = content::BuildPlayer(s, feet, 90);
            platform::SceneObject& cam = s.CreateObject("Main Camera");
            cam.SetTag("MainCamera");
            cam.AddComponent<platform::Camera>();
            cam.AddComponent<CameraOrbit>();
            content::ConnectPlayerCamera(player, cam);
            // Set on load, so a test that places the camera itself clears this after StartPlayer.
            CameraOrbit::SetPos = true;
        });
    }

    // Looked up on each call, so the accessors follow a scene reload; a reference kept across one
    // would dangle.
    platform::SceneObject& player() { return *scene().Find("Player"); }
    ThirdPersonCharacter& character() { return *player().GetComponent<ThirdPersonCharacter>(); }
    ThirdPersonUserControl& input() { return *player().GetComponent<ThirdPersonUserControl>(); }
    platform::RigidBody& body() { return *player().GetComponent<platform::RigidBody>(); }
    platform::Animator& animator() { return *player().GetComponent<platform::Animator>(); }
    CameraOrbit& orbit() { return *scene().Find("Main Camera")->GetComponent<CameraOrbit>(); }
    platform::Vector3 pos() { return player().transform().position(); }

    // x is right and y forward. The deflection holds until the next call.
    void Stick(float x, float y) { ControlScript::Input = platform::Vector3(x, y, 0); }
    // Run(kDt) is one frame, Run(0.5f) about 0.5 x 60 = 30.
    void Run(float seconds) { Seconds(seconds, kDt); }
};
