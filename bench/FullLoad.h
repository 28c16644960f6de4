#pragma once
// The game scene at full load, shared by the frame-tick and the memory benchmarks: the densest
// traffic the settings offer, 40 pedestrians on the paths near the player, 10 armed enemies,
// five stars of police, and the player driving a car along the lanes downtown (got into
// through its door as a player does, then driven by a lane follower instead of the pedals).
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "GameScene.h"
#include "content/Content.h"
#include "content/city/CityLayout.h"
#include "content/templates/People.h"
#include "core/GUIControls.h"
#include "core/StartScreenScript.h"
#include "platform/math/Mathf.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"
#include "vehicles/CarScript.h"
#include "vehicles/VehicleController.h"
#include "world/CharacterAnimation.h"

namespace bench_support {

using namespace platform;

// Drives the car it sits on along the lanes: aims at its next node, picks a successor on
// arrival, about 12 m/s on straights and 6 round corners; put back on its start node when stuck.
class LaneFollower : public Behaviour {
public:
    std::shared_ptr<const content::city::CityLayout> city;
    VehicleController* car = nullptr;
    RigidBody* body = nullptr;
    int node = 0, start = 0;
    uint32_t rng = 5;
    float stuck = 0;
    int arrivals = 0, resets = 0;
    static constexpr float kRange = 250;  // metres from the start node

    void FixedUpdate() override {
        const auto& nodes = city->waypoints;
        Vector3 p = transform().position();
        Vector3 target = nodes[static_cast<size_t>(node)].position;
        if (Vector3::Distance({p.x, 0, p.z}, {target.x, 0, target.z}) < 6.0f) {
            const auto& next = nodes[static_cast<size_t>(node)].next;
            rng = rng * 1664525u + 1013904223u;
            node = next[(rng >> 16) % next.size()];
            ++arrivals;
            target = nodes[static_cast<size_t>(node)].position;
        }
        const Vector3 local = transform().InverseTransformPoint(target);
        const float ang = std::atan2(local.x, local.z);
        const float v = Vector3::Dot(body->velocity(), transform().forward());
        const float want = std::fabs(ang) > 0.35f ? 6.0f : 12.0f;
        car->steerInput = Mathf::Clamp(2.0f * ang, -1.0f, 1.0f);
        car->throttle = Mathf::Clamp((want - v) * 0.5f, -1.0f, 1.0f);
        stuck = v < 0.5f ? stuck + Time::fixedDeltaTime() : 0.0f;
        // Downtown is where the load is: a car that has wandered off starts over.
        const Vector3 home = city->waypoints[static_cast<size_t>(start)].position;
        if (stuck > 4.0f || p.y < -20.0f || Vector3::Distance(p, home) > kRange) Reset();
    }
    void Reset() {
        const auto& s = city->waypoints[static_cast<size_t>(start)];
        body->SetVelocity({});
        body->SetAngularVelocity({});
        transform().SetPositionAndRotation(s.position - Vector3(0, content::city::kNodeLift - 0.05f, 0),
                                           Quaternion::LookRotation(content::city::LinkVector(s.heading)));
        node = s.next[0];
        stuck = 0;
        ++resets;
    }
};

class FullLoad {
public:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr int kPedestrians = 40, kEnemies = 10;
    // Downtown, beside an avenue.
    static constexpr Vector3 kDowntown{9, 4.6f, 60};

    FrameLoop loop;
    Scene* scene = nullptr;
    GUIControls* hub = nullptr;
    SceneObject* car = nullptr;
    LaneFollower* driver = nullptr;
    CarScript* carScript = nullptr;

    // False with `error` when the game does not come up as the player knows it.
    bool Start(std::string& error) {
        Log::SetPrintEnabled(false);
        PreferenceStore::Instance().OpenInMemory();
        // The densest traffic the settings offer (an interval of 1 s or less: nine cars).
        PreferenceStore::Instance().SetFloat("SpawnTimer", 0.9f);
        if (!LoadFreshGameScene(1280, 720)) {
            error = "the game scene is not registered";
            return false;
        }
        // Play, walk to the parked car and get in as a player does.
        app::Script script;
        std::vector<std::string> errors;
        const char* text =
            "frames 3\ntap Play\nwait 1.5\ngoto EnterArea\nwait 0.5\ntap SwitchCarButton\nwait 7\n"
            "expect mode == Driving\n";
        if (!app::Script::Parse(text, "full-load", script, errors)) {
            error = errors.empty() ? "bad script" : errors.front();
            return false;
        }
        app::ScriptHooks hooks;
        hooks.tick = [this](float dt) { loop.Tick(dt); };
        app::ScriptRunner runner(hooks, 60);
        std::ostringstream out, err;
        if (runner.Run(script, out, err) != 0) {
            error = "getting into the car: " + err.str();
            return false;
        }
        scene = SceneManager::GetActiveScene();
        hub = GUIControls::Find();
        car = GUIControls::CurrentPlayer.get();
        auto* ctl = car ? car->GetComponent<VehicleController>() : nullptr;
        if (!hub || !ctl) {
            error = "no hub or no car driven";
            return false;
        }
        // Onto the lane nearest downtown, driven from there.
        auto layout = std::make_shared<content::city::CityLayout>(content::city::GenerateCityLayout(11));
        int best = 0;
        float bestD = 1e9f;
        for (size_t i = 0; i < layout->waypoints.size(); ++i) {
            const auto& n = layout->waypoints[i];
            const float d = Vector3::Distance(n.position, kDowntown);
            if (!n.raised && !n.next.empty() && d < bestD) {
                bestD = d;
                best = static_cast<int>(i);
            }
        }
        carScript = car->GetComponent<CarScript>();
        ctl->readInput = false;
        driver = car->AddComponent<LaneFollower>();
        driver->city = layout;
        driver->car = ctl;
        driver->body = car->GetComponent<RigidBody>();
        driver->start = best;
        driver->Reset();
        driver->resets = 0;
        for (int i = 0; i < 60; ++i) Tick();
        TopUp();
        hub->SetCrimeLevel(5, false);
        return true;
    }

    void Tick() {
        // The fight goes on without a game over: the player and the car stay whole.
        hub->PlayerTotals = 1000000;
        if (carScript) carScript->CarTotals = 100;
        loop.Tick(kDt);
    }

    int Pedestrians() const {
        int n = 0;
        for (CharacterAnimation* a : scene->FindObjectsOfType<CharacterAnimation>()) n += !a->StartHitTimer;
        return n;
    }
    int Enemies() const {
        int n = 0;
        for (const auto& o : scene->objects())
            n += o->activeInHierarchy() && o->name().rfind(content::templates::kEnemyPrefab, 0) == 0;
        return n;
    }

    // Walkers on the paths within 60 m of the player up to the crowd's size, and enemies round
    // the player up to theirs.
    void TopUp() {
        const Vector3 at = car->transform().position();
        std::vector<std::pair<SceneObject*, int>> points;
        if (SceneObject* paths = scene->Find("PedestrianPaths"))
            for (Transform* path : paths->transform().children())
                for (int i = 0; i < path->childCount(); ++i)
                    if (Vector3::Distance(path->GetChild(i)->position(), at) < 60)
                        points.push_back({&path->gameObject(), i});
        const auto& kinds = content::templates::PedestrianPrefabs();
        for (size_t k = 0; Pedestrians() < kPedestrians && !points.empty() && k < 200; ++k) {
            auto [path, i] = points[(k * 7 + spawned_) % points.size()];
            Vector3 p = path->transform().GetChild(i)->position();
            p.x += static_cast<float>(k % 5) * 2.5f;  // spread along the loop
            SceneObject* o = Instantiate(kinds[(k + spawned_) % kinds.size()], p, Quaternion::identity());
            if (!o) break;
            ++spawned_;
            auto* w = o->GetComponent<CharacterAnimation>();
            w->Path = path;
            w->CurrentWaypoint = (i + 1) % path->transform().childCount();
        }
        for (int i = enemiesAlive(); i < kEnemies; ++i) {
            const float a = static_cast<float>(i) * 0.628f;
            Instantiate(content::templates::kEnemyPrefab, at + Vector3(12 * std::sin(a), 0.1f, 12 * std::cos(a)),
                        Quaternion::identity());
        }
    }

private:
    int enemiesAlive() const { return Enemies(); }
    size_t spawned_ = 0;
};

}  // namespace bench_support
