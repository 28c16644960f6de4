/*
 * Builds a small physics scene for the traffic tests and keeps pointers into it. SetUp clears
 * shared state and makes sure the test car prefab is registered; Build then loads a scene from a
 * World description and fills the node list. CarOn can be used only after Build, because it
 * indexes that list and hands the waypoint parent to the driver. Warnings and errors logged during
 * a test collect in two vectors that the test can read.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "content/GameLayers.h"
#include "content/templates/TrafficCars.h"
#include "core/Statics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"
#include "support/SceneFixture.h"
#include "vehicles/CarScript.h"
#include "world/CarSpawnScript.h"
#include "world/SeekSteer.h"
#include "world/Waypoint.h"

namespace traffic_test {

using platform::SceneObject;
using platform::Vector3;
namespace layers = content::layers;

// A small world for the traffic: a ground named "Roads" (or another name), a player with a
// collider the sight rays can reach, a camera behind the player, lane nodes with successor
// lists given by index, and a test car template: a kinematic body with the body box the
// city's cars have, a car body and a driver.
class TrafficFixture : public testing_support::SceneFixture {
public:
    struct World {
        std::string groundName = "Roads";
        Vector3 player{0, 0, 0};
        Vector3 camera{0, 2, -5};
        Vector3 cameraLook{0, 0, 1};
        std::vector<Vector3> nodes;
        // Entry i lists the successors of node i as positions in nodes, so each value must be a
        // valid index there. The list may be shorter than nodes; the remaining nodes then get no
        // successors.
        std::vector<std::vector<int>> next;
        std::vector<std::pair<Vector3, Vector3>> walls;  // centre, size (Environment)
        // Copied into the Waypoint1 flag of every node.
        bool raised = false;
    };

protected:
    static constexpr const char* kTestCar = "TestTrafficCar";

    void SetUp() override {
        SceneFixture::SetUp();
        // Static state outlives a scene, so it is cleared here as well as in TearDown, and a test
        // does not begin with what an earlier one left.
        Statics::ResetAll();
        platform::Physics::ResetSettings();
        platform::Log::SetPrintEnabled(false);
        // The callback captures this, so TearDown has to unregister it before the fixture goes
        // away. Plain log messages are dropped; exceptions count as errors.
        listener_ = platform::Log::AddListener([this](const std::string& m, const std::string&, platform::LogType t) {
            if (t == platform::LogType::Warning) warnings.push_back(m);
            if (t == platform::LogType::Error || t == platform::LogType::Exception) errors.push_back(m);
        });
        // The prefab registry can still hold the car from an earlier test, and the check keeps the
        // name from being registered twice.
        if (!platform::Prefab::Exists(kTestCar)) platform::Prefab::Register(kTestCar, BuildTestCar);
    }
    void TearDown() override {
        platform::Log::RemoveListener(listener_);
        platform::Log::SetPrintEnabled(true);
        SceneFixture::TearDown();
        Statics::ResetAll();
    }

    // Used as the prefab's build function: the rigid body sits on the root and the collider on a
    // child, both in the Cars layer.
    static SceneObject& BuildTestCar(platform::Scene& s) {
        SceneObject& car = s.CreateObject(kTestCar);
        car.SetLayer(layers::Cars);
        car.AddComponent<platform::RigidBody>()->SetMass(1200);
        SceneObject& col = s.CreateObject("CarCollider", &car.transform());
        col.SetLayer(layers::Cars);
        auto* box = col.AddComponent<platform::BoxCollider>();
        // Centre 0.85 with half the height of 1.2 puts the box between 0.25 and 1.45 m above the
        // car's origin, clear of the ground.
        box->SetCenter({0, 0.85f, 0});
        box->SetSize({1.8f, 1.2f, 4.2f});
        s.CreateObject("RotationCube", &car.transform());
        car.AddComponent<CarScript>();
        // Runs last, on a car that already has its body, collider and CarScript. CarOn relies on
        // the finished prefab carrying a SeekSteer.
        content::templates::MakeTraffic(car);
        return car;
    }

    void Build(World w) {
        // The scene callback captures only this, so the description is kept in a member and does
        // not depend on the parameter's lifetime.
        world_ = w;
        Load([this](platform::Scene& s) {
            platform::Scene::BuildScope build(s);
            SceneObject& ground = s.CreateObject(world_.groundName);
            ground.SetLayer(layers::Road);
            // The box is 1 m thick, so a centre at -0.5 puts the road surface at y = 0. It reaches
            // 200 m from the origin along x and z.
            ground.transform().SetPosition({0, -0.5f, 0});
            ground.AddComponent<platform::BoxCollider>()->SetSize({400, 1, 400});
            SceneObject& player = s.CreateObject("Player");
            player.SetLayer(layers::PlayerCharacter);
            player.transform().SetPosition(world_.player);
            auto* cap = player.AddComponent<platform::CapsuleCollider>();
            // Half of the 1.8 m height, so the capsule stands with its lowest point at the
            // player's position.
            cap->SetCenter({0, 0.9f, 0});
            cap->SetHeight(1.8f);
            cap->SetRadius(0.3f);
            SceneObject& cam = s.CreateObject("Main Camera");
            cam.AddComponent<platform::Camera>();
            cam.transform().SetPosition(world_.camera);
            // cameraLook is a direction; adding it to the position gives the point to look at.
            cam.transform().LookAt(world_.camera + world_.cameraLook);
            for (auto& [c, size] : world_.walls) {
                SceneObject& wall = s.CreateObject("Wall");
                wall.SetLayer(layers::Environment);
                wall.transform().SetPosition(c);
                wall.AddComponent<platform::BoxCollider>()->SetSize(size);
            }
            SceneObject& parent = s.CreateObject("Waypoints");
            parent.SetLayer(layers::Waypoint);
            waypoints = &parent;
            // A test may call Build more than once, and the old pointers belong to the scene that
            // was replaced.
            nodes.clear();
            for (const Vector3& p : world_.nodes) {
                SceneObject& n = s.CreateObject("Waypoint", &parent.transform());
                n.SetLayer(layers::Waypoint);
                n.transform().SetPosition(p + Vector3(0, 0.5f, 0));
                n.AddComponent<platform::BoxCollider>()->SetIsTrigger(true);
                auto* wp = n.AddComponent<Waypoint>();
                wp->Waypoint1 = world_.raised;
                nodes.push_back(wp);
            }
            // Links need a second pass because a successor can have a higher index than its node:
            // node 0 may point to node 1, which does not exist while node 0 is being made.
            for (size_t i = 0; i < world_.next.size() && i < nodes.size(); ++i)
                for (int j : world_.next[i]) nodes[i]->NextCubes.push_back(&nodes[static_cast<size_t>(j)]->transform());
            parent.SetActive(false);  // as the spawner leaves it
        });
    }

    // A driven test car placed on node `index`, as the spawner places one.
    SeekSteer& CarOn(int index) {
        Waypoint* node = nodes[static_cast<size_t>(index)];
        SceneObject* car = platform::Instantiate(kTestCar, node->transform().position(), node->transform().rotation(),
                                                 nullptr, &scene());
        auto* d = car->GetComponent<SeekSteer>();
        // The start node and the flags are written before the driver is enabled, so it has them
        // from its first enabled update.
        d->CurrentWaypointNew = &node->transform();
        d->SetSpawn = true;
        d->WaypointsParent = waypoints;
        d->SetEnabled(true);
        return *d;
    }

    // In the same order as World::nodes. These pointers, like the parent below, are owned by the
    // scene and hold until the next Build or the teardown.
    std::vector<Waypoint*> nodes;
    SceneObject* waypoints = nullptr;
    std::vector<std::string> warnings, errors;

private:
    World world_;
    platform::Log::Handle listener_ = 0;
};

}  // namespace traffic_test
