#pragma once

#include <functional>
#include <string>

#include "combat/GunIK.h"
#include "combat/RifleScript.h"
#include <cmath>

#include "platform/physics/Collider.h"
#include "game/core/CoreFixture.h"
#include "missions/GunStoreScript.h"
#include "platform/animation/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

// The game scene, playing from the first frame, with the weapon statics of a fresh process.
class WeaponsFixture : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        GunIK::ResetStatics();
        RifleScript::IsAiming = RifleScript::SetFireRotation = false;
        GunStoreScript::TargetEntered = GunStoreScript::MoveTargets = false;
        GunStoreScript::Score = 0;
    }
    void TearDown() override {
        GunIK::ResetStatics();
        CoreFixture::TearDown();
    }

    GUIControls& Play(std::function<void(platform::Scene&)> extra = {}) {
        GUIControls& h = StartPlaying(std::move(extra));
        Frames(2);
        return h;
    }
    GunIK& gun() { return *scene().Find("Player")->GetComponent<GunIK>(); }
    RifleScript& scope() { return *scene().Find("Player")->GetComponent<RifleScript>(); }
    platform::SceneObject* Weapon(int i) { return gun().WeaponAt(i); }

    // The aim button, then long enough for the aiming view to settle.
    void Aim() {
        hub().OnAimButtonClick();
        Seconds(0.5f);
    }
    // The fire button held for one frame.
    void FireOnce() {
        GunIK::GunButtonClicked = true;
        Frames(1);
        GunIK::GunButtonClicked = false;
    }
    // Turns the player and the follow camera to the middle of the object's colliders, as the
    // scenario command `face` does.
    void Face(const std::string& name) {
        platform::SceneObject* player = scene().Find("Player");
        platform::SceneObject* target = scene().Find(name);
        ASSERT_NE(target, nullptr) << name;
        platform::Bounds b = target->GetComponentsInChildren<platform::Collider>()[0]->bounds();
        const platform::Vector3 from = player->transform().position();
        const platform::Vector3 to(b.center.x - from.x, 0, b.center.z - from.z);
        const float yaw = std::atan2(to.x, to.z) * platform::Mathf::Rad2Deg;
        player->transform().SetEulerAngles({0, yaw, 0});
        const float eyeY = player->transform().Find("PlayerModel")->position().y + 1.0f;
        CameraOrbit::x = yaw;
        CameraOrbit::y = -std::atan2(b.center.y - eyeY, to.magnitude()) * platform::Mathf::Rad2Deg;
        Frames(1);
    }
    // A standing enemy body (1.8 m box on the layer and with the tag enemies have).
    static platform::SceneObject& Enemy(platform::Scene& s, const char* name, platform::Vector3 feet) {
        platform::SceneObject& e = s.CreateObject(name);
        e.SetTag("Enemy");
        e.SetLayer(platform::LayerMask::NameToLayer("Enemy"));
        e.transform().SetPosition(feet);
        auto* box = e.AddComponent<platform::BoxCollider>();
        box->SetSize({0.6f, 1.8f, 0.6f});
        box->SetCenter({0, 0.9f, 0});
        return e;
    }
};
