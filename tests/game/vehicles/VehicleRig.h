#pragma once

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "content/GameLayers.h"
#include "content/templates/Car.h"
#include "core/GUIControls.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Text.h"
#include "player/ControlScript.h"
#include "support/GameSceneFixture.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleInputButtons.h"

// A drivable car from the game's template, the five car buttons and the speed text, in a
// scene that `world` fills (flat ground, or the city). Frames run at 50 Hz: one physics
// step each.
class VehicleRig : public testing_support::GameSceneFixture {
protected:
    platform::SceneObject* car = nullptr;
    VehicleController* ctl = nullptr;
    platform::RigidBody* body = nullptr;
    platform::Text* mphText = nullptr;
    VehicleInputButton *gas = nullptr, *brakeBtn = nullptr, *left = nullptr, *right = nullptr, *hand = nullptr;

    // Loads the scene: `world` first, then the car at `pos` heading `yaw` degrees, driven.
    void LoadRig(const std::function<void(platform::Scene&)>& world, platform::Vector3 pos, float yaw) {
        Load([&](platform::Scene& s) {
            content::RegisterGameLayers();
            content::templates::RegisterCar();
            world(s);
            auto& ui = s.CreateObject("Canvas");
            auto button = [&](const char* name, VehicleInputButton::Kind k) {
                auto* b = s.CreateObject(name, &ui.transform()).AddComponent<VehicleInputButton>();
                b->kind = k;
                return b;
            };
            gas = button("GasPedal", VehicleInputButton::Kind::Gas);
            brakeBtn = button("BrakePedal", VehicleInputButton::Kind::Brake);
            left = button("SteerLeftButton", VehicleInputButton::Kind::Left);
            right = button("SteerRightButton", VehicleInputButton::Kind::Right);
            hand = button("HandbrakeButton", VehicleInputButton::Kind::Handbrake);
            mphText = s.CreateObject("MPHText", &ui.transform()).AddComponent<platform::Text>();
            car = platform::Instantiate(content::templates::kCarPrefab, pos, platform::Quaternion::Euler(0, yaw, 0),
                                        nullptr, &s);
            ctl = car->GetComponent<VehicleController>();
            body = car->GetComponent<platform::RigidBody>();
            ctl->SetEnabled(true);
        });
    }

    void LoadFlat(float yaw = 0) {
        LoadRig(
            [](platform::Scene& s) {
                auto& g = s.CreateObject("Roads");
                g.SetLayer(content::layers::Road);
                g.transform().SetPosition({0, -0.5f, 0});
                g.AddComponent<platform::BoxCollider>()->SetSize({2000, 1, 2000});
            },
            {0, 0.05f, 0}, yaw);
    }

    void Step(int frames) { Frames(frames, 0.02f); }
    void Seconds(float s) { Step(static_cast<int>(s / 0.02f + 0.5f)); }
    static void Hold(VehicleInputButton* b, bool on) {
        platform::PointerEventData e;
        if (on && !b->pressed()) b->OnPointerDown(e);
        if (!on && b->pressed()) b->OnPointerUp(e);
    }
    // The number the speed text shows (-1 when it does not read "<n> mph").
    int ShownMph() const {
        const std::string& t = mphText->text;
        if (t.size() < 5 || t.substr(t.size() - 4) != " mph") return -1;
        return std::atoi(t.c_str());
    }
    float ForwardSpeed() const { return platform::Vector3::Dot(body->velocity(), car->transform().forward()); }
    float Heading() const { return car->transform().eulerAngles().y; }
    // Signed degrees from the heading `want` to the car's heading.
    float HeadingOff(float want) const { return platform::Mathf::DeltaAngle(want, Heading()); }
};
